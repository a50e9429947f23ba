/*
 * Pins the numbers behind automatic picking, from raw measures to finished picks. Samples carry
 * bytes per moment of a source and Heard carries its sound levels and voiced spans; Picker turns
 * both into one optional score per sample under a PickRules, joins good samples into runs, and
 * cuts each run to its best window. A last step spreads picks evenly over several sources and
 * fills empty stretches at random. The tests go through these steps in that order, with inputs
 * small enough to work out by hand.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/Picking/Picker.h"

namespace tarvi::picking {
namespace {

using Move = Samples::Move;
using Behaviour = PickRules::Behaviour;

// Samples whose three measures are all the given byte, one per second, all still.
Samples flat(const std::vector<std::uint8_t>& bytes, double rate = 1) {
    // With the three measures equal, the weights cancel out and a sample scores its byte over 255,
    // so 255 gives 1 and 0 gives 0 before voice and loudness count.
    return {rate, bytes, bytes, bytes, std::vector<Move>(bytes.size(), Move::still)};
}

// With an even count the higher of the two middle levels is taken: 10, 20, 30, 40 gives 30, not
// 25. No levels at all gives 0.
TEST(Heard, UsualIsTheUpperMedian) {
    EXPECT_EQ((Heard{{}, 10, {}}).usual(), 0);
    EXPECT_EQ((Heard{{5}, 10, {}}).usual(), 5);
    EXPECT_EQ((Heard{{7, 3, 9}, 10, {}}).usual(), 7);
    EXPECT_EQ((Heard{{10, 30, 20, 40}, 10, {}}).usual(), 30);
}

// The shortest of the four lists sets the count, here 9 of 10, 9, 12 and 11, so no index runs past
// a list. A sample's time is its middle: (3 + 0.5) / 4 = 0.875.
TEST(Samples, CountAndTime) {
    Samples samples{4, std::vector<std::uint8_t>(10), std::vector<std::uint8_t>(9), std::vector<std::uint8_t>(12),
                    std::vector<Move>(11)};
    EXPECT_EQ(samples.count(), 9u);
    EXPECT_DOUBLE_EQ(samples.time(0), 0.125);
    EXPECT_DOUBLE_EQ(samples.time(3), 0.875);
    samples.moves.clear();
    EXPECT_EQ(samples.count(), 0u);
}

// The bytes are 0.8, 0.6 and 0.4 of 255, so equal weights give 0.6. Preferred voice lifts that by
// 0.15 to 0.75, and loudness by as much again to 0.9.
TEST(Picker, ScoresWeighMeasuresVoiceAndLoudness) {
    // One sample of 204/153/102 at 1 per second (time 0.5); levels at 10 per second.
    const Samples sample{1, {204}, {153}, {102}, {Move::still}};
    const Heard quiet{{}, 10, {}};
    const Heard voiced{{}, 10, {{0, 1}}};
    // Usual level 0 (the upper median of mostly zeros); 255 at time 0.5 is loud.
    std::vector<std::uint8_t> levels(10, 0);
    levels[5] = 255;
    const Heard voicedLoud{levels, 10, {{0, 1}}};
    const Heard loudOnly{levels, 10, {}};
    const auto score = [&](const Heard& heard, const PickRules& rules) { return Picker::scores(sample, heard, rules)[0]; };
    EXPECT_NEAR(*score(quiet, {}), 0.6, 1e-12);
    EXPECT_NEAR(*score(voiced, {}), 0.75, 1e-12);
    EXPECT_NEAR(*score(voicedLoud, {}), 0.9, 1e-12);
    // The lift for voice stops at 1, and below, avoiding voice cannot take a score under 0.
    EXPECT_EQ(Picker::scores(flat({255}), voiced, {})[0], 1.0);
    PickRules avoid;
    avoid.voice = Behaviour::avoid;
    EXPECT_EQ(Picker::scores(flat({0}), voiced, avoid)[0], 0.0);
    PickRules weightless;
    weightless.sharpness = weightless.exposure = weightless.steadiness = 0;
    // Weights that sum to 0 must give a score of 0 and not the NaN of a division by zero.
    EXPECT_EQ(score(quiet, weightless), 0.0);

    // Include wins over exclude whichever of voice and loudness holds it, and gives a full 1.0
    // whatever the measures say. Exclude alone leaves no score, which is not the same as 0: such a
    // sample cannot be bridged later.
    PickRules excludeVoiceIncludeLoud;
    excludeVoiceIncludeLoud.voice = Behaviour::exclude;
    excludeVoiceIncludeLoud.loud = Behaviour::include;
    EXPECT_EQ(score(voicedLoud, excludeVoiceIncludeLoud), 1.0);
    EXPECT_EQ(score(voiced, excludeVoiceIncludeLoud), std::nullopt);
    PickRules includeVoiceExcludeLoud;
    includeVoiceExcludeLoud.voice = Behaviour::include;
    includeVoiceExcludeLoud.loud = Behaviour::exclude;
    EXPECT_EQ(score(voicedLoud, includeVoiceExcludeLoud), 1.0);
    EXPECT_EQ(score(loudOnly, includeVoiceExcludeLoud), std::nullopt);

    // The moves rule comes before include: a pan is left without a score although its voice is
    // included.
    PickRules stillOnly;
    stillOnly.moves = std::set{Move::still};
    stillOnly.voice = Behaviour::include;
    EXPECT_EQ(Picker::scores({1, {255}, {255}, {255}, {Move::pan}}, voiced, stillOnly)[0], std::nullopt);
}

// Sample 0 has its middle at 0.25 s, which falls in level 2 (0.25 * 10 = 2.5, cut down). A level
// of 90 against the usual 50 is loud and 89 is not, so the limit itself counts. Changing one level
// of twenty leaves the median at 50.
TEST(Picker, LoudnessComparesWithTheUsualLevelAtTheSamplesTime) {
    // Usual level 50; at 2 samples per second and 10 levels per second sample 0 reads level 2.
    std::vector<std::uint8_t> levels(20, 50);
    const Samples samples = flat({0, 0}, 2);
    PickRules loudIncluded;
    loudIncluded.loud = Behaviour::include;
    levels[2] = 90;
    EXPECT_EQ(Picker::scores(samples, {levels, 10, {}}, loudIncluded)[0], 1.0);
    levels[2] = 89;
    EXPECT_EQ(Picker::scores(samples, {levels, 10, {}}, loudIncluded)[0], 0.0);
}

// Windows are half-open index ranges that stay inside the range given. In the first case those
// starting at 1 and at 4 both sum to 2, and the earlier one wins. A missing score adds nothing to
// the sum.
TEST(Picker, BestWindowSlidesARunningSum) {
    EXPECT_EQ(Picker::bestWindow(2, {0, 6}, {0.25, 1, 1, 0.25, 1, 1}), (Picker::IndexRange{1, 3}));
    EXPECT_EQ(Picker::bestWindow(1, {0, 3}, {std::nullopt, 0.5, std::nullopt}), (Picker::IndexRange{1, 2}));
    EXPECT_EQ(Picker::bestWindow(3, {2, 5}, {1, 1, 0, 0, 0}), (Picker::IndexRange{2, 5}));
}

// At one sample per second the rules read directly as sample counts. The single gap at 2 is
// bridged and the double gap at 6 and 7 is not. In the run 0 to 6 the windows of three sum to 2,
// 2, 2 and 3, so the pick is 3 to 6.
TEST(Picker, RunsBridgeShortGapsAndKeepTheirBestWindow) {
    // Good (255), not good (0): good good no good good good no no good.
    const Samples samples = flat({255, 255, 0, 255, 255, 255, 0, 0, 255});
    PickRules rules;
    rules.bridge = 1;
    rules.shortest = 2;
    rules.longest = 3;
    const Uuid source = Uuid::random();
    const Heard none{{}, 10, {}};
    auto picks = Picker::picks(source, samples, none, rules);
    ASSERT_EQ(picks.size(), 1u);  // the run 0..<6 gives its best window; the lone sample at 8 is short
    EXPECT_EQ(picks[0].source, source);
    EXPECT_DOUBLE_EQ(picks[0].start, 3);
    EXPECT_DOUBLE_EQ(picks[0].end, 6);
    EXPECT_DOUBLE_EQ(*picks[0].score, 1.0);
    EXPECT_EQ(picks[0].move, Move::still);
    EXPECT_FALSE(picks[0].voiced);

    // The not-good sample excluded by the moves rule cannot be bridged: two runs.
    Samples withPan = samples;
    withPan.moves[2] = Move::pan;
    rules.moves = std::set{Move::still};
    // Room for ten samples keeps the runs uncut, so the picks show the bounds of the runs
    // themselves.
    rules.longest = 10;
    picks = Picker::picks(source, withPan, none, rules);
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_DOUBLE_EQ(picks[0].start, 0);
    EXPECT_DOUBLE_EQ(picks[0].end, 2);
    EXPECT_DOUBLE_EQ(picks[1].start, 3);
    EXPECT_DOUBLE_EQ(picks[1].end, 6);
}

// The three lengths round differently: bridge to the nearest sample, shortest up, and longest
// never below one sample.
TEST(Picker, RoundingOfBridgesShortestAndLongest) {
    const Uuid source = Uuid::random();
    const Heard none{{}, 10, {}};
    PickRules rules;
    rules.shortest = 1;
    rules.bridge = 0.5;  // one sample at 1 per second: 0.5 rounds to 1
    EXPECT_EQ(Picker::picks(source, flat({255, 0, 255}), none, rules).size(), 1u);
    rules.bridge = 0.2;  // at 2 per second 0.4 rounds to 0: nothing bridged
    // Shortest is 1 s, or two samples at this rate, so both halves are just long enough to be
    // kept.
    EXPECT_EQ(Picker::picks(source, flat({255, 255, 0, 255, 255}, 2), none, rules).size(), 2u);
    rules.bridge = 0;
    rules.shortest = 2.1;  // needs 3 samples
    EXPECT_TRUE(Picker::picks(source, flat({255, 255}), none, rules).empty());
    EXPECT_EQ(Picker::picks(source, flat({255, 255, 255}), none, rules).size(), 1u);
    rules.shortest = 0;
    rules.longest = 0.2;  // windows of 1 sample
    // A byte of 200 scores about 0.78, over the default least of 0.6, so all three samples form
    // one run and the one-sample window settles on the 255.
    const auto picks = Picker::picks(source, flat({200, 255, 200}), none, rules);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_DOUBLE_EQ(picks[0].start, 1);
    EXPECT_DOUBLE_EQ(picks[0].end, 2);
}

// Two pans against two stills give pan, by name, although still comes first in the enum. The
// default longest of 10 s leaves each run whole, so all its moves are counted.
TEST(Picker, MoveOfAPickIsTheMostCommonThenAlphabetical) {
    const Uuid source = Uuid::random();
    PickRules rules;
    rules.shortest = 0;
    for (const auto& [moves, expected] : std::vector<std::pair<std::vector<Move>, Move>>{
             {{Move::pan, Move::still, Move::pan}, Move::pan},
             {{Move::pan, Move::still, Move::still, Move::pan}, Move::pan},
             {{Move::zoom, Move::tilt}, Move::tilt}}) {
        Samples samples = flat(std::vector<std::uint8_t>(moves.size(), 255));
        samples.moves = moves;
        const auto picks = Picker::picks(source, samples, {{}, 10, {}}, rules);
        ASSERT_EQ(picks.size(), 1u);
        EXPECT_EQ(picks[0].move, expected);
    }
}

// Each source is cut into stretches of 5 s, and a pick belongs to the stretch holding its middle.
// The picks of a in the first stretch have middles 2 and 3, and the one scoring 0.8 wins. A given
// pick without a score still beats a random one.
TEST(Picker, SpreadTakesTheBestPickOfEachStretchOrPlacesOne) {
    const Uuid a = Uuid::random(), b = Uuid::random();
    const std::vector<Picker::Footage> footage{{a, 10}, {b, 10}};
    const std::vector<Pick> given{{a, 1, 3, 0.5}, {a, 2, 4, 0.8}, {b, 0, 2, std::nullopt}};
    // The fixed seed makes failures repeatable, while the generator, captured by reference, moves
    // on so that the rounds draw different words.
    std::mt19937_64 generator(7);
    const Picker::RandomWords random = [&] { return generator(); };
    for (int round = 0; round < 20; ++round) {
        const auto spread = Picker::spread(footage, 5, 2, given, random);
        ASSERT_EQ(spread.size(), 4u);
        EXPECT_EQ(spread[0], given[1]);
        EXPECT_EQ(spread[1].source, a);
        EXPECT_GE(spread[1].start, 5);
        // A pick of 2 s must end inside the stretch 5 to 10, so its start stays under 8.
        EXPECT_LT(spread[1].start, 8);
        EXPECT_DOUBLE_EQ(spread[1].length(), 2);
        EXPECT_FALSE(spread[1].score);
        EXPECT_EQ(spread[2], given[2]);
        EXPECT_EQ(spread[3].source, b);
        EXPECT_GE(spread[3].start, 5);
        EXPECT_LT(spread[3].start, 8);
    }
}

TEST(Picker, SpreadEdges) {
    const Uuid a = Uuid::random();
    int draws = 0;
    const Picker::RandomWords counting = [&] {
        ++draws;
        return std::uint64_t{0};
    };
    // A stretch or pick length of 0, or one that is not a number, is refused before any random
    // word is drawn, as the count of draws shows.
    EXPECT_TRUE(Picker::spread({{a, 12}}, 0, 2, {}, counting).empty());
    EXPECT_TRUE(Picker::spread({{a, 12}}, 5, 0, {}, counting).empty());
    EXPECT_TRUE(Picker::spread({{a, 12}}, NAN, 2, {}, counting).empty());
    EXPECT_EQ(draws, 0);
    // Stretches 0–5, 5–10 and 10–12; a pick whose middle is exactly 12 belongs to none.
    const std::vector<Pick> atEnd{{a, 11, 13, 1.0}};
    const auto spread = Picker::spread({{a, 12}}, 5, 2, atEnd, counting);
    ASSERT_EQ(spread.size(), 3u);
    // A score here would mean that the pick scoring 1.0 had been taken into the last stretch,
    // whose end is not part of it.
    for (const Pick& pick : spread) EXPECT_FALSE(pick.score);
    // A piece shorter than the length: the pick starts at the piece's start and ends with the source.
    const auto shortSource = Picker::spread({{a, 3}}, 5, 5, {}, counting);
    ASSERT_EQ(shortSource.size(), 1u);
    EXPECT_DOUBLE_EQ(shortSource[0].start, 0);
    EXPECT_DOUBLE_EQ(shortSource[0].end, 3);
}

TEST(PickRules, Presets) {
    EXPECT_EQ(PickRules::vlog().steadiness, 1.5);
    EXPECT_EQ(PickRules::vlog().voice, Behaviour::include);
    EXPECT_EQ(PickRules::action().loud, Behaviour::include);
    EXPECT_EQ(PickRules::action().longest, 6);
    const auto scenery = PickRules::scenery();
    // Moves are a set, so the order written here does not matter.
    EXPECT_EQ(scenery.moves, (std::set{Move::tilt, Move::still, Move::pan}));
    EXPECT_EQ(scenery.least, 0.7);
    EXPECT_NE(PickRules(), scenery);
}

}  // namespace
}  // namespace tarvi::picking
