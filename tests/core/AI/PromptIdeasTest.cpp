/*
 * Fills prompt templates with the tags and names of a project, drawing on a seeded generator so
 * that a seed can be repeated. The tests pin the generator first, then whole sets of suggestions,
 * then single templates. Templates are picked by their place in the list, so reordering it breaks
 * these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/AI/PromptIdeas.h"

namespace tarvi {
namespace {

using PromptIdeas::Slots;

TEST(SeededRandom, IsTheSplitMix64Sequence) {
    SeededRandom random(0);
    EXPECT_EQ(random.next(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(random.next(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(SeededRandom(7).state, 7u);
}

TEST(SeededRandom, DrawsBelowABoundEvenly) {
    SeededRandom random(3);
    std::vector<int> counts(3);
    // Access through at also guards the bound: a draw of 3 or more would throw.
    for (int i = 0; i < 3000; ++i) ++counts.at(random.below(3));
    for (const int count : counts) EXPECT_NEAR(count, 1000, 150);
}

TEST(PromptIdeas, WithNothingToFillOnlyTheTemplateWithoutPlaceholdersIsGiven) {
    SeededRandom random(1);
    // Three are asked for, but a template whose placeholders cannot be filled is left out and not
    // repeated, so one comes back.
    EXPECT_EQ(PromptIdeas::choose(3, {}, random), std::vector<std::string>{std::string(PromptIdeas::all[22])});
    EXPECT_TRUE(PromptIdeas::choose(0, {.videos = {"V1"}}, random).empty());
}

TEST(PromptIdeas, TheSameSeedGivesTheSameSuggestions) {
    const Slots slots{.videos = {"V1", "V2"}, .clips = {"C01", "C02", "C03", "C04"}, .sources = {"a.mp4"},
                      .lines = {"C01.02"}};
    SeededRandom first(42), second(42);
    const auto suggestions = PromptIdeas::choose(3, slots, first);
    EXPECT_EQ(suggestions.size(), 3u);
    EXPECT_EQ(PromptIdeas::choose(3, slots, second), suggestions);
    EXPECT_EQ(first, second);
    // One other seed could give the same three by chance, so it is enough that one of five
    // differs.
    bool othersSomewhere = false;
    for (std::uint64_t seed = 43; seed < 48; ++seed) {
        SeededRandom other(seed);
        othersSomewhere = othersSomewhere || PromptIdeas::choose(3, slots, other) != suggestions;
    }
    EXPECT_TRUE(othersSomewhere);
}

TEST(PromptIdeas, ClipListsComeFromThePickedOrUpToThreeOfTheProject) {
    const std::string_view compare = PromptIdeas::all[19];
    SeededRandom random(5);
    // A comparison needs two clips; with one the template cannot be filled.
    EXPECT_EQ(PromptIdeas::fill(compare, {.clips = {"C01"}}, random), std::nullopt);
    // Enough picked clips are used in the order they were picked, and the project's own are
    // ignored.
    EXPECT_EQ(PromptIdeas::fill(compare, {.pickedClips = {"C09", "C02", "C05"}, .clips = {"C01"}}, random),
              "In Tarvi, compare C09, C02, C05 and tell me which would make the strongest Short, and why.");

    const auto two = PromptIdeas::fill(compare, {.clips = {"C01", "C02"}}, random);
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->find("C01, C02") != std::string::npos || two->find("C02, C01") != std::string::npos) << *two;

    // A single picked clip is too few to compare, so the list is drawn from the project's clips
    // and C09 does not appear.
    const auto fromProject = PromptIdeas::fill(compare, {.pickedClips = {"C09"}, .clips = {"C1", "C2", "C3", "C4"}}, random);
    ASSERT_TRUE(fromProject);
    // 18 is the length of "In Tarvi, compare ", so the slice holds just the tags and the commas
    // between them.
    const std::string list = fromProject->substr(18, fromProject->find(" and tell") - 18);
    EXPECT_EQ(std::count(list.begin(), list.end(), ','), 2) << *fromProject;  // three tags
    EXPECT_EQ(fromProject->find("C09"), std::string::npos);
}

TEST(PromptIdeas, PickedValuesWinAndSourcesAreQuoted) {
    SeededRandom random(9);
    EXPECT_EQ(PromptIdeas::fill(PromptIdeas::all[1], {.pickedSource = "stream.mp4", .sources = {"other.mp4"}}, random),
              "In Tarvi, describe every clip from “stream.mp4” that has no description yet.");
    EXPECT_EQ(PromptIdeas::fill(PromptIdeas::all[6], {.pickedVideo = "V3", .videos = {"V1"}}, random),
              "In Tarvi, give V3 a stronger hook in its first two seconds.");
    EXPECT_EQ(PromptIdeas::fill(PromptIdeas::all[14], {.videos = {"V1"}}, random), std::nullopt);
}

// One template takes a video and the other nothing, yet both must leave the generator in the same
// state. Otherwise the wording of one template would shift every draw after it.
TEST(PromptIdeas, DrawsTheSameWhicheverPlaceholdersATemplateHolds) {
    const Slots slots{.videos = {"V1", "V2"}, .clips = {"C1", "C2"}, .sources = {"s"}, .lines = {"C1.01"}};
    SeededRandom video(11), none(11);
    PromptIdeas::fill(PromptIdeas::all[6], slots, video);
    PromptIdeas::fill(PromptIdeas::all[22], slots, none);
    EXPECT_EQ(video, none);
}

}  // namespace
}  // namespace tarvi
