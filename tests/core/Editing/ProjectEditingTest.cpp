/*
 * Checks the edits a project makes to itself: adding a video, finding the quiet stretches of a
 * source, duplicating a video as a lettered part, and putting lane mutes back after a history
 * step. Most tests build a small project by hand, make an edit and compare whole values, so an
 * unwanted change to another field shows as well. Mutes work in two steps: a snapshot is taken
 * first, the project is changed, and the snapshot is then applied to it.
 */
#include <gtest/gtest.h>

#include "core/Format/Project.h"

namespace tarvi {
namespace {

using Lane = Monitoring::Lane;

TEST(ProjectEditing, NewVideoTakesTheNextNumber) {
    Project project;
    // The counter stands at 4 although the highest video present is 2. The new number must come
    // from the counter, so the number of a deleted video is not used again.
    project.lastVideo = 4;
    project.videos.push_back(Video{.number = 2});
    const Video made = project.newVideo("Launch", Video::Aspect::square);
    EXPECT_EQ(made.number, 5);
    EXPECT_EQ(made.tag(), "V5");
    EXPECT_EQ(made.title, "Launch");
    EXPECT_EQ(made.aspect, Video::Aspect::square);
    EXPECT_TRUE(made.cuts.empty());
    EXPECT_FALSE(made.part || made.look || made.runs);
    EXPECT_EQ(project.lastVideo, 5);
    ASSERT_EQ(project.videos.size(), 2u);
    EXPECT_EQ(project.videos.back(), made);
}

Line lineOf(double start, double end, std::optional<bool> gone = std::nullopt) {
    return Line{.start = start, .end = end, .text = "words", .gone = gone};
}

TEST(ProjectEditing, QuietStretchesLieBetweenSpokenLines) {
    const Uuid source = Uuid::random();
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::vector<TimeRange> expected;
    };
    // The range asked about is 0 to 10 s and the least length is 2 s. In the first case speech
    // fills 1 to 2 and 6 to 7: the second before 1 is too short, 2 to 6 and 7 to 10 are left, and
    // the gone line breaks nothing up. A line inside another must not pull the end of speech back,
    // so after 1 to 8 the next stretch starts at 8 and not at 3.
    for (const auto& [name, lines, expected] : std::vector<Case>{
             {"gone lines are quiet", {lineOf(6, 7), lineOf(1, 2), lineOf(2.5, 5, true)}, {{2, 6}, {7, 10}}},
             {"a line past the end ends the speech there", {lineOf(9, 12)}, {{0, 9}}},
             {"a line from before the start", {lineOf(-3, 1), lineOf(4, 5)}, {{1, 4}, {5, 10}}},
             {"stretches of exactly least count", {lineOf(2, 8)}, {{0, 2}, {8, 10}}},
             {"short gaps are no stretch", {lineOf(0.5, 3), lineOf(4, 9.5)}, {}},
             {"a line inside another", {lineOf(1, 8), lineOf(2, 3)}, {{8, 10}}},
             {"lines outside the range are not read", {lineOf(-5, 0), lineOf(10, 12)}, {{0, 10}}},
         }) {
        Project project;
        project.transcripts.emplace(source, CopyOnWrite(Transcript{.lines = lines}));
        EXPECT_EQ(project.quiet(source, {0, 10}, 2), expected) << name;
    }
    Project silent;
    // A source without a transcript is quiet throughout, but ten seconds are still too few when
    // 10.5 are asked for.
    EXPECT_EQ(silent.quiet(source, {0, 10}, 2), (std::vector<TimeRange>{{0, 10}}));
    EXPECT_TRUE(silent.quiet(source, {0, 10}, 10.5).empty());
}

Project projectWithVideo() {
    Project project;
    const Uuid source = Uuid::random();
    Look look;
    look.shots.push_back(Shot{.source = source, .at = 1});
    // The video to be duplicated stands in the middle, so a copy placed right after it can be told
    // from one added at the end.
    project.videos = {Video{.number = 2},
                      Video{.number = 3,
                            .title = "Hook",
                            .aspect = Video::Aspect::portrait,
                            .cuts = {Cut{.source = source, .start = 0, .end = 2},
                                     Cut{.source = source, .start = 5, .end = 7}},
                            .look = look},
                      Video{.number = 4}};
    project.lastVideo = 4;
    return project;
}

TEST(ProjectEditing, DuplicateMakesTheNextPartRightAfterTheVideo) {
    Project project = projectWithVideo();
    const Video original = project.videos[1];
    const auto copy = project.duplicate(original.id);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->tag(), "V3a");
    EXPECT_EQ(copy->title, "Hook copy");
    EXPECT_NE(copy->id, original.id);
    EXPECT_EQ(copy->look, original.look);
    EXPECT_EQ(copy->aspect, original.aspect);
    ASSERT_EQ(copy->cuts.size(), 2u);
    for (std::size_t index = 0; index < 2; ++index) {
        EXPECT_NE(copy->cuts[index].id, original.cuts[index].id);
        // The new id is the one allowed difference, so it is set back before the cuts are compared
        // as a whole.
        Cut sameId = copy->cuts[index];
        sameId.id = original.cuts[index].id;
        EXPECT_EQ(sameId, original.cuts[index]);
    }
    ASSERT_EQ(project.videos.size(), 4u);
    EXPECT_EQ(project.videos[1], original);
    EXPECT_EQ(project.videos[2], *copy);
    // A part shares its original's number, so the counter must not move.
    EXPECT_EQ(project.lastVideo, 4);

    // Letters are handed out per number and not per original: V3a is taken, so the next copy is
    // V3b, and a copy of V3a itself becomes V3c.
    EXPECT_EQ(project.duplicate(original.id)->tag(), "V3b");
    EXPECT_EQ(project.duplicate(copy->id)->tag(), "V3c");
    // The suffix is added to whatever title is copied, so it piles up on a copy of a copy.
    EXPECT_EQ(project.duplicate(copy->id)->title, "Hook copy copy");
}

TEST(ProjectEditing, DuplicateTakesTheFirstLetterFreeAmongVideosOfItsNumber) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::int64_t, std::optional<std::string>>> videos;  // number and part
        std::size_t duplicated;
        const char* tag;
    };
    // Only videos with the same number block a letter. In the last case V4a blocks "a" for number
    // 4, while "b" belongs to number 3 and is free, which gives V4b.
    for (const auto& [name, videos, duplicated, tag] : std::vector<Case>{
             {"other numbers' letters are free", {{3, {}}, {4, "a"}, {4, "b"}}, 0, "V3a"},
             {"the first gap", {{3, {}}, {3, "a"}, {3, "c"}}, 0, "V3b"},
             {"a part's copy", {{3, "b"}, {4, "a"}}, 0, "V3a"},
             {"beside a later letter of another number", {{4, "a"}, {3, "b"}}, 0, "V4b"},
         }) {
        Project project;
        for (const auto& [number, part] : videos) project.videos.push_back(Video{.number = number, .part = part});
        const auto copy = project.duplicate(project.videos[duplicated].id);
        ASSERT_TRUE(copy) << name;
        EXPECT_EQ(copy->tag(), tag) << name;
    }
}

TEST(ProjectEditing, DuplicateRefusesWhenEveryPartLetterIsTaken) {
    Project project = projectWithVideo();
    const Uuid original = project.videos[1].id;
    for (int made = 0; made < 26; ++made) ASSERT_TRUE(project.duplicate(original));
    // Each copy lands right after the original, so the last one made stands at index 2, ahead of
    // the older ones.
    EXPECT_EQ(project.videos[2].tag(), "V3z");
    const Project full = project;
    // After 26 copies the letters a to z are used up. The refusal must leave the project as it
    // was, and so must an unknown id.
    EXPECT_FALSE(project.duplicate(original));
    EXPECT_EQ(project, full);
    EXPECT_FALSE(project.duplicate(Uuid::random()));
    EXPECT_EQ(project, full);
}

TEST(ProjectEditing, LaneMutesSurviveUndoAndRedo) {
    Project project;
    Video muted{.number = 1, .look = Look{.mix = Mix{.music = 0.5, .muted = std::vector{Lane::sounds}}}};
    // An empty mute list is not the same as no list, and the snapshot has to keep the two apart.
    Video emptyList{.number = 2, .look = Look{.mix = Mix{.muted = std::vector<Lane>{}}}};
    Video plain{.number = 3};
    project.videos = {muted, emptyList, plain};

    const Mutes snapshot = project.mutes();
    // The snapshot records every video it saw, and rows only for those with a mute list. A video
    // that is seen but has no row had no list, while one not seen is newer than the snapshot.
    EXPECT_EQ(snapshot.seen, (std::set<Uuid>{muted.id, emptyList.id, plain.id}));
    EXPECT_EQ(snapshot.rows, (std::map<Uuid, std::vector<Lane>>{{muted.id, {Lane::sounds}}, {emptyList.id, {}}}));

    const Project unchanged = project;
    project.keep(snapshot);
    EXPECT_EQ(project, unchanged);

    // A history step brings back older lane mutes and a video made after the snapshot.
    project.videos[0].look->mix->muted = std::vector{Lane::video, Lane::music};
    project.videos[2].look = Look{.mix = Mix{.muted = std::vector{Lane::video}}};
    project.videos[1].look.reset();
    const Video later{.number = 4, .look = Look{.mix = Mix{.muted = std::vector{Lane::music}}}};
    project.videos.push_back(later);
    project.keep(snapshot);

    EXPECT_EQ(project.videos[0], muted);
    // The look was removed after the snapshot, so a look and a mix are made again to hold the
    // empty list.
    EXPECT_EQ(project.videos[1].look, (Look{.mix = Mix{.muted = std::vector<Lane>{}}}));
    // This video was seen without a row, so its mute list is taken away; the look and mix it
    // gained stay.
    EXPECT_EQ(project.videos[2].look, (Look{.mix = Mix{}}));
    // A video the snapshot never saw keeps the mutes it came with.
    EXPECT_EQ(project.videos[3], later);
}

}  // namespace
}  // namespace tarvi
