/*
 * Checks how a video's cuts, overlays, levels and sound cues become volume ramps and sound
 * segments, and that those are heard as meant. Most tests give SoundMix a bare composition and
 * read back the ramps or segments it made, which needs no footage on disk. The others play real
 * sound through a renderer or a stream and measure its peak. Expected times follow from two
 * things: silences are merged first, and the 0.08 s fades then lie outside them, in the sound that
 * is heard.
 */
#include "core/Render/SoundMix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "core/Render/SoundCues.h"
#include "core/Render/VideoComposition.h"
#include "MediaProject.h"
#include "platform/media/CompositionRenderer.h"
#include "platform/media/SoundStream.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// The largest sample by size, whatever its sign. An empty list gives 0, the same as silence.
float mixPeak(const std::vector<float>& samples) {
    float most = 0;
    for (float sample : samples) most = std::max(most, std::abs(sample));
    return most;
}

// Turns spans into plain pairs, which gtest can compare and print.
std::vector<std::pair<double, double>> pairs(const std::vector<TimeSpan>& spans) {
    std::vector<std::pair<double, double>> out;
    for (const auto& span : spans) out.emplace_back(span.start, span.end);
    return out;
}

TEST(SoundMix, SilencesMergeRangesWithinTheGap) {
    using Pairs = std::vector<std::pair<double, double>>;
    // In turn: ranges given out of order come back sorted, and a gap of 1 s keeps them apart; a
    // gap of 0.16 joins them; a range inside another must not shorten it, so the end stays 5 and
    // does not become 2; nothing in gives nothing out.
    const struct {
        std::vector<TimeSpan> ranges;
        Pairs merged;
    } cases[] = {
        {{{2, 3}, {0, 1}}, {{0, 1}, {2, 3}}},
        {{{0, 1}, {1.16, 2}}, {{0, 2}}},
        {{{0, 5}, {1, 2}}, {{0, 5}}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(pairs(SoundMix::silences(c.ranges, 0.16)), c.merged);
}

// The ramps the footage track gets, as (from, to, start, end) in seconds.
std::vector<std::tuple<float, float, double, double>> footageRamps(const Video& video, const Plan& plan = Plan()) {
    // The track stays empty: the ramps follow from the cuts' and overlays' times, so no media has
    // to be loaded.
    Composition composition;
    const int track = composition.addTrack(TrackKind::sound);
    const auto mix = SoundMix::add(composition, video, plan, {track});
    std::vector<std::tuple<float, float, double, double>> ramps;
    // An empty result therefore means that no mix was made at all; footage at a steady level still
    // gives one ramp.
    if (!mix) return ramps;
    // Ramp times are kept in ticks, 600 to the second, so a fade of 0.08 s is 48 ticks and the
    // times used here fall on whole ticks. That is why the tests can compare the seconds exactly.
    for (const auto& ramp : mix->parameters(track)->ramps)
        ramps.emplace_back(ramp.startVolume, ramp.endVolume, secondsOf(ramp.range.start), secondsOf(ramp.range.end()));
    return ramps;
}

TEST(SoundMix, FootageFadesAroundMutedCuts) {
    using R = std::tuple<float, float, double, double>;
    const Uuid s = Uuid::random();
    // Muted cuts 0 … 1 and (1 + gap) … 2 of a 3 s video, a cut that is heard between them: two
    // silences closer than twice the 0.08 s fade are one, so that no blip is heard between them.
    const auto withGap = [&s](double gap) {
        // The second muted cut is 1 - gap long, so whatever the gap, it ends at 2 s and the video
        // at 3 s. Only the start of the second silence moves.
        Video video;
        video.cuts = {Cut{.source = s, .start = 0, .end = 1, .muted = true}, Cut{.source = s, .start = 0, .end = gap},
                      Cut{.source = s, .start = gap, .end = 1, .muted = true}, Cut{.source = s, .start = 20, .end = 21}};
        return video;
    };
    // The video opens silent, so there is no fade down before it, only the rise from 2 to 2.08
    // after it.
    const std::vector<R> oneSilence{{0, 0, 0, 2}, {0, 1, 2, 2.08}, {1, 1, 2.08, 3}};
    const struct {
        double gap;
        std::vector<R> ramps;
    } cases[] = {
        {0.15, oneSilence},
        {0.16, oneSilence},  // a silence starting exactly twice the fade after the last one joins it
        {0.17,
         {{0, 0, 0, 1}, {0, 1, 1, 1.08}, {1, 1, 1.08, 1.09}, {1, 0, 1.09, 1.17}, {0, 0, 1.17, 2}, {0, 1, 2, 2.08},
          {1, 1, 2.08, 3}}},
        {0.2,
         {{0, 0, 0, 1}, {0, 1, 1, 1.08}, {1, 1, 1.08, 1.12}, {1, 0, 1.12, 1.2}, {0, 0, 1.2, 2}, {0, 1, 2, 2.08},
          {1, 1, 2.08, 3}}},
    };
    // With 0.17 the sound rises over 1 … 1.08 and falls over 1.09 … 1.17, leaving 0.01 s at full
    // level between the fades; with 0.2 it is 0.04 s. Any gap below 0.16 would make the two fades
    // overlap.
    for (const auto& c : cases) EXPECT_EQ(footageRamps(withGap(c.gap)), c.ramps) << "a gap of " << c.gap << " s";

    Video video = withGap(0.2);
    // Nothing muted and no mix: no mix at all.
    for (auto& cut : video.cuts) cut.muted.reset();
    // All four cuts still play; with nothing to shape, the footage is left without ramps.
    EXPECT_TRUE(footageRamps(video).empty());
    // A mix with every level absent: one steady ramp over the whole video.
    video.look = Look();
    video.look->mix = Mix();
    EXPECT_EQ(footageRamps(video), (std::vector<R>{{1, 1, 0, 3}}));
}

TEST(SoundMix, TheFootageIsHeardAtItsLanesLevelUnlessItsLaneIsSilenced) {
    using Lane = Monitoring::Lane;
    // The level is the one expected over the whole video, 0 where the footage must not be heard.
    struct Case {
        const char* what;
        std::optional<Mix> mix;
        bool includingMutedRows;
        std::set<Lane> soloed;
        float level;
    };
    const Mix lowered{.video = 0.4};
    // The lane is both lowered and muted, so the cases that bring it back also show that it
    // returns at 0.4 and not at full level.
    const Mix loweredAndMuted{.video = 0.4, .muted = std::vector{Lane::video}};
    for (const auto& [what, mix, includingMutedRows, soloed, level] : std::vector<Case>{
             {"a lowered lane", lowered, false, {}, 0.4F},
             {"a lane muted for good", loweredAndMuted, false, {}, 0},
             {"a muted lane included", loweredAndMuted, true, {}, 0.4F},
             {"another lane muted", Mix{.muted = std::vector{Lane::music}}, false, {}, 1},
             {"another lane soloed", lowered, false, {Lane::music}, 0},
             {"no mix and another lane soloed", std::nullopt, false, {Lane::sounds}, 0},
             {"the lane soloed though muted", loweredAndMuted, false, {Lane::video, Lane::music}, 0.4F},
         }) {
        Video video;
        video.cuts = {Cut{.source = Uuid::random(), .start = 0, .end = 3}};
        // Without a mix the video has no look either, yet soloing another lane must still silence
        // the footage.
        if (mix) video.look = Look{.mix = mix};
        using R = std::tuple<float, float, double, double>;
        // Solo and mute reach the mix only through the video that heard() returns. A soloed lane
        // is heard even when muted, and any solo elsewhere silences this one.
        EXPECT_EQ(footageRamps(video.heard(includingMutedRows, false, soloed, true)), (std::vector<R>{{level, level, 0, 3}}))
            << what;
    }
}

TEST(SoundMix, AnOverlayThatMutesSilencesTheFootageWhileItPlays) {
    Video video;
    video.cuts = {Cut{.source = Uuid::random(), .start = 0, .end = 3}};
    Plan plan;
    // The cut itself is not muted and the video has no mix, so the ramps come from the overlay
    // alone.
    plan.overlays.emplace_back(1, 2, Overlay{.mute = true}, Book(), PlaybookValues());
    using R = std::tuple<float, float, double, double>;
    // The same shape as around a muted cut: down over the 0.08 s before 1, silent for the whole
    // overlay, up over the 0.08 s after 2.
    EXPECT_EQ(footageRamps(video, plan),
              (std::vector<R>{{1, 1, 0, 0.92}, {1, 0, 0.92, 1}, {0, 0, 1, 2}, {0, 1, 2, 2.08}, {1, 1, 2.08, 3}}));
    // The same overlay leaving the sound on: nothing to shape.
    plan.overlays.front().overlay.mute.reset();
    EXPECT_TRUE(footageRamps(video, plan).empty());
}

TEST(SoundMix, MusicDipsUnderSpeech) {
    const std::vector<TimeSpan> speech = SoundCues::speech(
        {CaptionCue{.start = 0, .end = 1}, CaptionCue{.start = 1.3, .end = 2}, CaptionCue{.start = 5, .end = 6}});
    // The pause of 0.3 s between the first two captions counts as speech, so the music does not
    // surge between them; the 3 s pause does not.
    EXPECT_EQ(pairs(speech), (std::vector<std::pair<double, double>>{{0, 2}, {5, 6}}));
    EXPECT_DOUBLE_EQ(SoundCues::dip(5.5, speech, 0.2), 0.2);
    // The music comes back over 0.25 s after speech ends. At 6.125 half of that has passed: 0.2 +
    // 0.8 × 0.5 = 0.6.
    EXPECT_NEAR(SoundCues::dip(6.125, speech, 0.2), 0.6, 1e-9);
    EXPECT_DOUBLE_EQ(SoundCues::dip(6.25, speech, 0.2), 1);
    // Without a dip level the music keeps its full level even in the middle of speech.
    EXPECT_DOUBLE_EQ(SoundCues::dip(5.5, speech, std::nullopt), 1);
}

TEST(SoundMix, AMutedCutIsSilentBetweenItsFades) {
    Project project;
    const Uuid s = mediaTest::addSource(project, TestMedia::frames());
    Video video;
    // The muted cut plays from 1 to 2 s, so the fades fall in its neighbours, at 0.92 … 1 and 2 …
    // 2.08. The windows measured for sound below keep clear of both.
    video.cuts = {Cut{.source = s, .start = 0, .end = 1}, Cut{.source = s, .start = 0, .end = 1, .muted = true},
                  Cut{.source = s, .start = 0, .end = 1}};
    auto made = VideoComposition::make(video, project, {}, "", std::nullopt, 30.0);
    CompositionRenderer renderer(std::move(made.asset), std::move(made.video), std::move(made.audioMix), 1);
    EXPECT_GT(mixPeak(renderer.sound(0.2, 0.8)), 0.1F);
    // Exactly 0 over the whole cut, edges included, because no part of a fade reaches into it.
    EXPECT_EQ(mixPeak(renderer.sound(1.0, 2.0)), 0.0F);
    EXPECT_GT(mixPeak(renderer.sound(2.2, 2.8)), 0.1F);
    // The same sound with a new mix and no rebuild: the footage everywhere.
    renderer.setAudioMix(std::nullopt);
    // The muted cut's footage is still on its track; the silence was in the mix alone, so taking
    // the mix away brings it back.
    EXPECT_GT(mixPeak(renderer.sound(1.2, 1.8)), 0.1F);
}

TEST(SoundMix, SoundWithoutPictureIsHeardAtItsCuts) {
    Project project;
    const Uuid tone = mediaTest::addSource(project, TestMedia::sound());
    const Uuid picture = mediaTest::addSource(project, TestMedia::mute());
    Video video;
    video.cuts = {Cut{.source = picture, .start = 0, .end = 1}, Cut{.source = tone, .start = 1, .end = 2}};
    auto made = VideoComposition::make(video, project, {}, "", std::nullopt, 30.0);
    // Two cuts of 1 s each, at 600 ticks to the second. The cut without a picture counts towards
    // the length like the other.
    EXPECT_EQ(made.asset.duration(), 1200);
    CompositionRenderer renderer(std::move(made.asset), std::move(made.video), std::move(made.audioMix), 1);
    EXPECT_EQ(mixPeak(renderer.sound(0, 1)), 0.0F);
    EXPECT_GT(mixPeak(renderer.sound(1, 2)), 0.1F);
}

// A 12 s video of one cut (0 … 12 of its source), a 60 s song and a 2 s sound effect beside it.
class CueSound : public testing::Test {
protected:
    // The files must exist before a cue is added, since the expected spans depend on how long they
    // are.
    void SetUp() override {
        mediaTest::tone(song, 60);
        mediaTest::tone(effect, 2);
        // The single cut starts at 0 in its source, so a time in the footage is the same time in
        // the video. The source is in no project, which is enough for tests that only lay out
        // cues.
        video.cuts = {Cut{.source = footage, .start = 0, .end = 12}};
        video.look = Look();
    }

    // Declared before the two paths, whose initialisers use it; members are set up in the order
    // they are declared.
    TemporaryFolder folder;
    Path song = folder.path() / "song.wav";
    Path effect = folder.path() / "effect.wav";
    Uuid footage = Uuid::random();
    Video video;
};

TEST_F(CueSound, MusicAndEffectsPlayWhereTheirCuesAreForAsLongAsTheyMay) {
    struct Case {
        const char* name;
        bool music;
        double at;  // in the footage, which plays at the same time of the video
        std::optional<double> skip, length;
        // The span on the video and the offset into the file; none when it is left out.
        std::optional<std::tuple<double, double, double>> heard;
    };
    // A stretch of only 0.03 s is dropped, whether the file runs out (60 - 59.97) or the video
    // does (12 - 11.97). The moment at 20 s lies outside the cut's 0 … 12, so it has no place in
    // the video.
    for (const auto& [name, music, at, skip, length, heard] : std::vector<Case>{
             {"a song plays to the video's end", true, 10, {}, {}, {{10, 12, 0}}},
             {"from where it is skipped to", true, 10, 20, {}, {{10, 12, 20}}},
             {"for its length at most", true, 4, {}, 1, {{4, 5, 0}}},
             {"a skip to its last 0.03 s leaves it out", true, 10, 59.97, {}, {}},
             {"a moment cut out of the video is not heard", true, 20, {}, {}, {}},
             {"an effect plays its whole file", false, 3, {}, {}, {{3, 5, 0}}},
             {"but no skip or length", false, 3, 1, 0.5, {{3, 5, 0}}},
             {"and stops at the video's end", false, 11, {}, {}, {{11, 12, 0}}},
             {"one at the very end is left out", false, 11.97, {}, {}, {}},
         }) {
        SCOPED_TRACE(name);
        Video cued = video;
        const SoundCue cue{.file = (music ? song : effect).string(), .source = footage, .at = at, .length = length, .skip = skip};
        (music ? cued.look->music : cued.look->sounds).push_back(cue);
        Composition composition;
        // No footage tracks are passed, so each track in the composition comes from a cue: one
        // when it is heard, none when it is left out.
        SoundMix::add(composition, cued, Plan(), {});
        ASSERT_EQ(composition.tracks().size(), heard ? 1U : 0U);
        if (!heard) continue;
        const auto& [start, end, offset] = *heard;
        const auto& segment = composition.tracks()[0].segments.at(0);
        // The target is where the sound lies on the video, sourceStart where reading begins in the
        // file; only a song's skip moves the latter.
        EXPECT_EQ(segment.target.start, ticksOf(start));
        EXPECT_EQ(segment.target.end(), ticksOf(end));
        EXPECT_EQ(segment.sourceStart, ticksOf(offset));
    }
}

TEST_F(CueSound, ASongFadesInAndOutAndAnEffectHoldsItsLevel) {
    video.look->music.push_back(SoundCue{.file = song.string(), .source = footage, .at = 10});
    video.look->sounds.push_back(SoundCue{.file = effect.string(), .source = footage, .at = 3});
    video.look->mix = Mix{.sounds = 0.5};
    Composition composition;
    const auto mix = SoundMix::add(composition, video, Plan(), {});
    ASSERT_TRUE(mix);
    // One entry for each cue and none for footage, the song's before the effect's.
    ASSERT_EQ(mix->inputParameters.size(), 2U);

    // Silent until 10 s, then 20 steps of 0.1 s: in over 0.3 s to 0.35, out over the last 2/3 s.
    const auto& music = mix->inputParameters[0].ramps;
    // The silent ramp up to 10 s and the 20 steps over the 2 s that are left of the video.
    ASSERT_EQ(music.size(), 21U);
    EXPECT_EQ(std::tuple(music[0].startVolume, music[0].endVolume, music[0].range.end()), std::tuple(0.0F, 0.0F, ticksOf(10)));
    // Finds the step that starts at x and gives its opening gain. The match allows 0.001 s, less
    // than one tick, so it cannot pick a neighbouring step.
    const auto gainAt = [&music](double x) {
        for (const auto& ramp : music)
            if (std::abs(secondsOf(ramp.range.start) - x) < 0.001) return ramp.startVolume;
        ADD_FAILURE() << "no step at " << x;
        // No gain is negative, so the check that asked fails as well.
        return -1.0F;
    };
    EXPECT_NEAR(gainAt(10), 0, 1e-6);
    EXPECT_NEAR(gainAt(10.1), 0.35 / 3, 1e-6);
    EXPECT_NEAR(gainAt(10.3), 0.35, 1e-6);
    // 0.7 s before the end is still outside the 2/3 s fade, so the level holds.
    EXPECT_NEAR(gainAt(11.3), 0.35, 1e-6);
    // With 0.4 s left of a 2/3 s fade, the gain is 0.4 ÷ (2/3) = 0.6 of the level.
    EXPECT_NEAR(gainAt(11.6), 0.35 * 0.6, 1e-6);
    EXPECT_NEAR(music.back().endVolume, 0, 1e-6);
    EXPECT_EQ(music.back().range.end(), ticksOf(12));

    // The effect at the lane's level times its own 0.7, before, over and after its 2 s.
    const auto& effects = mix->inputParameters[1].ramps;
    ASSERT_EQ(effects.size(), 3U);
    for (const auto& ramp : effects) {
        // 0.5 × 0.7 = 0.35. It equals the song's level above only by the choice of numbers; the
        // song's lane has no level set here.
        EXPECT_FLOAT_EQ(ramp.startVolume, 0.35F);
        EXPECT_FLOAT_EQ(ramp.endVolume, 0.35F);
    }
}

// A cue's ramps are set before, after, then over it; the player and the export read its gains in
// time order all the same. The tone is at 1/8 of full scale.
TEST_F(CueSound, TheMixHearsEachCueAtItsGainsWhateverOrderItsRampsWereSetIn) {
    struct Case {
        const char* name;
        bool music;
        double at;
        std::optional<double> length;
        Mix mix;
        // Stretches of the video and the peak heard in each.
        std::vector<std::tuple<double, double, float>> heard;
    };
    // The tone's 1/8 times a song's usual level of 0.35, about 0.044.
    const float songPeak = 0.125F * 0.35F;
    // The windows leave out the fades and the edges of each sound. The song plays 4 … 5 and is
    // measured at 4.35 … 4.6, after its rise and before its fall; the effect plays 0 … 2 and is
    // measured up to 1.9 and again from 2.1.
    for (const auto& [name, music, at, length, mix, heard] : std::vector<Case>{
             {"a song that ends before the video", true, 4, 1, Mix(),
              {{3.5, 3.95, 0.0F}, {4.35, 4.6, songPeak}, {5.05, 6, 0.0F}}},
             {"an effect at the very start of a muted lane", false, 0, {}, Mix{.sounds = 0},
              {{0, 1.9, 0.0F}, {2.1, 3, 0.0F}}},
             {"an effect at the very start", false, 0, {}, Mix(), {{0.1, 1.9, 0.125F * 0.7F}, {2.1, 3, 0.0F}}},
         }) {
        SCOPED_TRACE(name);
        Video cued = video;
        cued.look->mix = mix;
        const SoundCue cue{.file = (music ? song : effect).string(), .source = footage, .at = at, .length = length};
        (music ? cued.look->music : cued.look->sounds).push_back(cue);
        Composition composition;
        auto made = SoundMix::add(composition, cued, Plan(), {});
        ASSERT_TRUE(made);
        const auto audioMix = std::make_shared<const AudioMix>(std::move(*made));
        for (const auto& [from, to, peak] : heard) {
            // A new stream for each stretch, opened at its start, so the gain has to be right when
            // playback begins in the middle and not only when it runs through from 0.
            SoundStream stream(composition, audioMix, from);
            // Rounded, because a difference such as 3.95 - 3.5 is not exact and cutting it off
            // could lose a frame.
            const auto frames = static_cast<std::size_t>(std::lround((to - from) * SoundStream::kRate));
            // The tolerance is far below both levels, about 0.044 and 0.0875, so silence cannot
            // pass for sound or the reverse.
            EXPECT_NEAR(mixPeak(stream.read(frames)), peak, 0.003F) << from;
        }
    }
}

}  // namespace
}  // namespace tarvi
