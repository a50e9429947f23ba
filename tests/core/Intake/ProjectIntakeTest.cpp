/*
 * Checks how media files and marker times become groups, sources and clips of a project, and how
 * new transcript lines replace old ones. Adding files makes one group with a source per file;
 * marker times then open a window round each marker, and windows that meet on the same source
 * become one clip. Clip numbers run on from the project's lastClip, so the tests set that counter
 * and check it afterwards. ClipReach says how far a window goes before and after its marker; its
 * defaults come out as 150 s and 60 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/Intake/ProjectIntake.h"

namespace tarvi {
namespace {

// Start and end of the clips in project order, so a comparison checks their order too.
std::vector<std::pair<double, double>> spans(const Project& project) {
    std::vector<std::pair<double, double>> result;
    for (const Clip& clip : project.clips) result.emplace_back(clip.start, clip.end);
    return result;
}

// The default kind is stream because a stream gets no clip of its own, however short it is, so the
// tests that use this start with an empty clip list.
Uuid addSource(Project& project, double length, Source::Kind kind = Source::Kind::stream) {
    return ProjectIntake::add(project, {{"/footage/a.mov", length}}, "g", kind, 600).front();
}

TEST(ProjectIntake, AddGivesShortFilesAWholeFileClip) {
    Project project;
    project.lastClip = 4;
    // The last argument is the longest length that still gets a whole-file clip, and the limit
    // itself counts: 600.0 gets one, 600.5 does not. Ids come back in the order of the files,
    // including the file without a clip.
    const auto ids = ProjectIntake::add(project, {{"/f/a.mov", 600.0}, {"/f/b.mov", 600.5}, {"/f/c.mov", 12}}, "Day",
                                        Source::Kind::file, 600);
    ASSERT_EQ(ids.size(), 3u);
    ASSERT_EQ(project.groups.size(), 1u);
    EXPECT_EQ(project.groups[0].name, "Day");
    ASSERT_EQ(project.sources.size(), 3u);
    EXPECT_EQ(project.sources[1].id, ids[1]);
    EXPECT_EQ(project.sources[1].path, "/f/b.mov");
    EXPECT_EQ(project.sources[1].group, project.groups[0].id);
    EXPECT_EQ(project.sources[1].length, 600.5);
    EXPECT_FALSE(project.sources[1].stream);
    EXPECT_EQ(spans(project), (std::vector<std::pair<double, double>>{{0, 600}, {0, 12}}));
    // Numbering goes on from lastClip = 4. The file without a clip uses up no number, so the third
    // file gets 6.
    EXPECT_EQ(project.clips[0].number, 5);
    EXPECT_EQ(project.clips[1].number, 6);
    EXPECT_EQ(project.clips[1].source, ids[2]);
    EXPECT_EQ(project.lastClip, 6);

    Project streams;
    ProjectIntake::add(streams, {{"/s.mp4", 30}}, "s", Source::Kind::stream, 600);
    EXPECT_TRUE(streams.clips.empty());
    Project empty;
    EXPECT_TRUE(ProjectIntake::add(empty, {}, "none", Source::Kind::file, 600).empty());
    // The group is made even when there are no files to put in it.
    EXPECT_EQ(empty.groups.size(), 1u);
}

TEST(ProjectIntake, StreamMarkersWidenOneClip) {
    Project project;
    // The marker at 200 opens 50…260 and the one at 100 opens −50…160, cut off at 0. They overlap,
    // so a single clip 0…260 holds both, with its marks sorted although the text has them the
    // other way round.
    const Uuid id = ProjectIntake::addStream(project, "/rec/Stream 1.mp4", 1000, "Stream 1.csv", "Time\n3:20\n1:40\n",
                                             std::nullopt, ClipReach{});
    ASSERT_EQ(project.groups.size(), 1u);
    EXPECT_EQ(project.groups[0].name, "Stream 1");
    const Source& source = *project.source(id);
    EXPECT_EQ(source.kind, Source::Kind::stream);
    ASSERT_TRUE(source.stream);
    EXPECT_EQ(source.stream->markersName, "Stream 1.csv");
    EXPECT_EQ(*source.stream->markers, "Time\n3:20\n1:40\n");
    ASSERT_EQ(project.clips.size(), 1u);
    EXPECT_EQ(project.clips[0].start, 0);
    EXPECT_EQ(project.clips[0].end, 260);
    EXPECT_EQ(project.clips[0].marks, (std::vector<double>{100, 200}));
    EXPECT_EQ(project.clips[0].number, 1);

    // A name without text stores no marker record.
    Project named;
    const Uuid other = ProjectIntake::addStream(named, "/rec/b.mp4", 50, "b.csv", std::nullopt, "note", ClipReach{});
    EXPECT_FALSE(named.source(other)->stream);
    EXPECT_EQ(named.source(other)->note, "note");
    EXPECT_TRUE(named.clips.empty());
}

TEST(ProjectIntake, AStreamMadeReadyAloneGoesBehindTheProjectsClipsNumberedOn) {
    Project project;
    project.sources.push_back(Source{.path = "/f/a.mov", .length = 90});
    project.clips.push_back(Clip{.number = 7, .source = project.sources[0].id, .start = 0, .end = 9});
    project.lastClip = 9;  // numbers 8 and 9 went to clips since removed
    // Three markers: the first two share a clip, the third stands alone.
    auto addition = ProjectIntake::streamAddition("/rec/night.mp4", 3000, "night.csv", "0:10\n0:20\n20:00\n",
                                                  std::nullopt, ClipReach{.before = 150, .after = 60});
    // With 150 s before and 60 s after, the markers at 10 and 20 give 0…70 and 0…80, which merge,
    // while the one at 1200 gives 1050…1260 on its own. The addition is made without the project,
    // so it can tell how many numbers it needs but not which ones.
    ASSERT_EQ(addition.clips.size(), 2u);
    EXPECT_EQ(addition.numbersUsed, 2);

    const Uuid id = ProjectIntake::add(project, std::move(addition));
    EXPECT_EQ(project.groups.back().name, "night");
    EXPECT_EQ(project.sources.back().id, id);
    ASSERT_EQ(project.clips.size(), 3u);
    EXPECT_EQ(project.clips[0].number, 7);
    // Numbers follow lastClip and not the highest number present: counting on from clip 7 would
    // hand out 8 again.
    EXPECT_EQ(project.clips[1].number, 10);
    EXPECT_EQ(project.clips[1].marks, (std::vector<double>{10, 20}));
    EXPECT_EQ(project.clips[2].number, 11);
    EXPECT_EQ(project.clips[2].source, id);
    EXPECT_EQ(project.lastClip, 11);
}

TEST(ProjectIntake, ClipWindowsAreHeldToTheSource) {
    struct Case {
        double time;
        std::optional<std::pair<double, double>> clip;
    };
    // The source is 1000 s long. A marker at 990 wants 840…1050 and is cut to 1000; one at 1200
    // would start at 1050, past the end, and gives no clip. At 1100 the window starts at 950 and
    // still reaches into the source, so the clip is made and keeps its mark, although the mark
    // lies beyond the end.
    for (const Case& c : {Case{990, std::pair{840.0, 1000.0}}, Case{1200, std::nullopt},
                          Case{1100, std::pair{950.0, 1000.0}}, Case{10, std::pair{0.0, 70.0}}}) {
        Project project;
        const Uuid id = addSource(project, 1000);
        const auto reported = ProjectIntake::addClips(project, {c.time}, id, ClipReach{});
        if (!c.clip) {
            EXPECT_TRUE(project.clips.empty()) << c.time;
            EXPECT_TRUE(reported.empty());
            continue;
        }
        ASSERT_EQ(project.clips.size(), 1u) << c.time;
        EXPECT_EQ(spans(project)[0], *c.clip) << c.time;
        EXPECT_EQ(project.clips[0].marks, std::vector<double>{c.time});
        EXPECT_EQ(reported, std::vector<Uuid>{project.clips[0].id});
    }
    // An unknown source sets no upper limit.
    Project project;
    ProjectIntake::addClips(project, {5000}, Uuid::random(), ClipReach{});
    EXPECT_EQ(spans(project), (std::vector<std::pair<double, double>>{{4850, 5060}}));
}

TEST(ProjectIntake, MarkersInAnyOrderGiveTheSameClips) {
    const auto clipsFor = [](std::vector<double> times) {
        // A new project for each call, so that the second list of times does not widen the clips
        // of the first.
        Project project;
        const Uuid id = addSource(project, 5000);
        ProjectIntake::addClips(project, times, id, ClipReach{});
        return spans(project);
    };
    // NAN compares false with everything, itself included, and would upset sorting and merging;
    // the equal result shows that it is left out.
    EXPECT_EQ(clipsFor({2000, 100, 200, NAN}), clipsFor({100, 200, 2000}));
    EXPECT_EQ(clipsFor({100, 200, 2000}), (std::vector<std::pair<double, double>>{{0, 260}, {1850, 2060}}));
}

TEST(ProjectIntake, WideningFoldsTouchingClipsIntoTheEarlierOne) {
    Project project;
    const Uuid other = addSource(project, 900);
    const Uuid id = addSource(project, 900);
    // The clips are out of order on purpose and mixed with one of another source, which must come
    // through untouched even though its times overlap clip 3. The gap between clips 3 and 4 is
    // 0.001 s, enough to keep them apart.
    project.clips = {Clip{.number = 1, .source = id, .start = 300, .end = 400, .marks = {350}},
                     Clip{.number = 2, .source = other, .start = 0, .end = 10},
                     Clip{.number = 3, .source = id, .start = 0, .end = 100, .marks = {50}, .rating = 1,
                          .summary = Clip::Summary{.title = "t"}, .name = "first"},
                     Clip{.number = 4, .source = id, .start = 100.001, .end = 200}};
    project.lastClip = 4;
    // The id is taken now because addClips sorts the clips, after which index 2 is another clip.
    const Uuid first = project.clips[2].id;
    // 260 reaches 110…320: it widens clip 4 to 100.001…400, which now touches clip 1 and then
    // starts after clip 3 ends; clip 1 folds into clip 4.
    const auto reported = ProjectIntake::addClips(project, {260}, id, ClipReach{.before = 150, .after = 60});
    ASSERT_EQ(project.clips.size(), 3u);
    EXPECT_EQ(project.clips[0].number, 2);  // other sources first, then this one by start
    EXPECT_EQ(project.clips[1].id, first);
    EXPECT_EQ(project.clips[1].end, 100);
    EXPECT_EQ(project.clips[1].name, "first");
    EXPECT_EQ(project.clips[2].number, 4);
    EXPECT_EQ(spans(project)[2], (std::pair{100.001, 400.0}));
    EXPECT_EQ(project.clips[2].marks, (std::vector<double>{260, 350}));
    // One id is reported although two clips were involved: the clip that went into the other is
    // gone and must not be named.
    EXPECT_EQ(reported, std::vector<Uuid>{project.clips[2].id});
    // Widening a clip that is there takes no new number.
    EXPECT_EQ(project.lastClip, 4);

    // A marker at 100 reaches back to 0 and touches clip 3 at exactly 100: all fold into clip 3,
    // which keeps its name and rating, loses its summary, and reports itself.
    const auto merged = ProjectIntake::addClips(project, {100}, id, ClipReach{.before = 0, .after = 0.001});
    // The window is 100…100.001. Its start is the end of clip 3 and its end comes to the start of
    // clip 4, so it bridges the gap between them; times that are merely equal count as touching.
    ASSERT_EQ(project.clips.size(), 2u);
    EXPECT_EQ(project.clips[1].id, first);
    EXPECT_EQ(spans(project)[1], (std::pair{0.0, 400.0}));
    EXPECT_EQ(project.clips[1].marks, (std::vector<double>{50, 100, 260, 350}));
    EXPECT_EQ(project.clips[1].rating, 1);
    EXPECT_FALSE(project.clips[1].summary);
    EXPECT_EQ(merged, std::vector<Uuid>{first});
}

TEST(ProjectIntake, ReplaceLinesByTheirMiddle) {
    Project project;
    const Uuid id = Uuid::random();
    // Middles are 11, 21, 10, 20 and 1.5. For the range 10 to 20 the start belongs to it and the
    // end does not, so the first and third lines go while the one with its middle at exactly 20
    // stays.
    project.transcripts[id] = Transcript{
        {Line{.start = 8, .end = 14, .text = "gone"}, Line{.start = 18, .end = 24, .text = "kept late"},
         Line{.start = 9, .end = 11, .text = "middle at 10"}, Line{.start = 19, .end = 21, .text = "middle at 20"},
         Line{.start = 1, .end = 2, .text = "early"}},
        {Note{.start = 0, .end = 1, .text = "note"}}};
    ProjectIntake::replaceLines(project, id, 10, 20, {Line{.start = 12, .end = 13, .text = "new"},
                                                      Line{.start = 1, .end = 3, .text = "same start"}});
    std::vector<std::string> texts;
    for (const Line& line : project.transcripts.at(id)->lines) texts.push_back(line.text);
    // The result is sorted by start, and at an equal start the line that was there comes before
    // the new one. The new line at 1…3 goes in although its middle lies outside the range: the
    // range chooses what is removed and does not filter what is added.
    EXPECT_EQ(texts, (std::vector<std::string>{"early", "same start", "new", "kept late", "middle at 20"}));
    EXPECT_EQ(project.transcripts.at(id)->notes.size(), 1u);

    Project fresh;
    // Without a transcript for the source one is created, and the new lines are sorted there too.
    ProjectIntake::replaceLines(fresh, id, 0, 10, {Line{.start = 5, .end = 6}, Line{.start = 1, .end = 2}});
    EXPECT_EQ(fresh.transcripts.at(id)->lines[0].start, 1);
    EXPECT_TRUE(fresh.transcripts.at(id)->notes.empty());
}

}  // namespace
}  // namespace tarvi
