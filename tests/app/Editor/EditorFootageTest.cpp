/*
 * Checks how footage gets into a project and how sources are found again after their files have
 * moved, using real files in a temporary folder. Reading files is asynchronous: most tests wait
 * for the returned task at once, while some keep it and change or close the editor before waiting.
 * A successful import is one history step, and a failed one leaves no step and tells why. The
 * second fixture builds on the first by starting with two sources whose files are missing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QCoro/QCoroTask>

#include "app/Support/EditorHarness.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// Creates the folders on the way. The stream is a temporary, so the file is closed and complete
// when this returns.
void write(const Path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

class EditorFootageTest : public testing::Test {
protected:
    // Asks for the shared test movie once, before the first test runs; movie() then copies it.
    static void SetUpTestSuite() { TestMedia::frames(); }

    EditorHarness h{Project()};
    Editor& editor = *h.editor;
    // Only a path at first: write() or movie() creates the folder when a test needs it.
    Path place = h.folder.path() / "Trip";

    // Puts a readable movie under the given name. copy_file throws if the target exists, so a name
    // can be used once per test.
    Path movie(const std::string& name) const {
        std::filesystem::create_directories(place);
        std::filesystem::copy_file(TestMedia::frames(), place / name);
        return place / name;
    }
    std::vector<std::string> steps() const {
        std::vector<std::string> names;
        for (const auto& step : editor.history().past()) names.push_back(step.name);
        return names;
    }
};

// Neither file is a video by its name, so the folder is turned down without a step.
TEST_F(EditorFootageTest, AFolderWithoutMoviesAddsNothing) {
    write(place / "cover.png", "picture");
    write(place / "notes.txt", "text");
    QCoro::waitFor(editor.addFiles({place}, true, true));
    EXPECT_EQ(editor.toast(), "No video files there");
    EXPECT_EQ(h.ui.beeps, 1);
    EXPECT_TRUE(steps().empty());
    EXPECT_TRUE(editor.project().sources.empty());
}

// Of the two files only one can be read as a movie. The other is left out without stopping the
// import.
TEST_F(EditorFootageTest, OnlyReadableMoviesAreAddedAsOneStep) {
    const Path good = movie("a.mp4");
    write(place / "b.mov", "not a movie");
    QCoro::waitFor(editor.addFiles({place}, false, true));

    ASSERT_EQ(editor.project().sources.size(), 1u);
    const Source& added = editor.project().sources[0];
    EXPECT_EQ(added.path, good.string());
    EXPECT_TRUE(added.bookmark.has_value());
    // Footage added from a folder is grouped under the name of that folder.
    EXPECT_EQ(editor.project().groups.at(0).name, "Trip");
    // Two seconds: one clip over the whole file.
    ASSERT_EQ(editor.project().clips.size(), 1u);
    EXPECT_EQ(steps(), std::vector<std::string>{"Add Footage"});
    EXPECT_EQ(editor.sidebar(), SidebarPick::of(SidebarPick::Kind::sources));
    EXPECT_TRUE(editor.missing().empty());
    EXPECT_FALSE(editor.work().busy());
}

// The name passes for a video but the content does not, which gives another message than a folder
// with no video files.
TEST_F(EditorFootageTest, NothingReadableIsSaid) {
    write(place / "b.mov", "not a movie");
    QCoro::waitFor(editor.addFiles({place / "b.mov"}, false, false));
    EXPECT_EQ(editor.toast(), "Those files could not be read");
    EXPECT_EQ(h.ui.beeps, 1);
    EXPECT_TRUE(steps().empty());
}

// An empty note is stored as none, while a single space is kept as it is. The same recording may
// be added twice, and each time becomes a source and a step of its own.
TEST_F(EditorFootageTest, AStreamTakesItsMarkersAndNote) {
    const Path recording = movie("stream.mp4");
    write(place / "stream.csv", "time,label\n0:01,goal\n");
    struct Case {
        std::string note;
        std::optional<std::string> stored;
    };
    for (const Case& each : {Case{"", std::nullopt}, Case{" ", " "}}) {
        QCoro::waitFor(editor.addStream(recording, place / "stream.csv", each.note, false, false));
        const Source& added = editor.project().sources.back();
        EXPECT_EQ(added.note, each.stored);
        EXPECT_EQ(added.kind, Source::Kind::stream);
        EXPECT_EQ(editor.sidebar(), SidebarPick::ofSource(added.id));
    }
    EXPECT_EQ(steps(), (std::vector<std::string>{"Add Stream", "Add Stream"}));
    const Uuid last = editor.project().sources.back().id;
    // The heading line of the marker file makes no clip; only the row at 0:01 does.
    EXPECT_EQ(std::ranges::count(editor.project().clips, last, &Clip::source), 1);
}

TEST_F(EditorFootageTest, AStreamStepIsUndoneAndRedoneWhole) {
    const Project empty = editor.project();
    const Path recording = movie("stream.mp4");
    write(place / "stream.csv", "time,label\n0:01,goal\n");
    QCoro::waitFor(editor.addStream(recording, place / "stream.csv", "", false, false));
    // A copy, because the undo below changes the editor's project.
    Project added = editor.project();
    ASSERT_EQ(added.clips.size(), 1u);

    editor.undo();
    // Compares the whole project, so counters such as lastClip have to go back as well, not only
    // the source and its clips.
    EXPECT_EQ(editor.project(), empty);
    editor.redo();
    Project redone = editor.project();
    // The file's bookmark was put in after the step, not as part of it.
    for (Project* each : {&added, &redone})
        for (Source& source : each->sources) source.bookmark.reset();
    EXPECT_EQ(redone, added);
    ASSERT_TRUE(redone.sources.at(0).stream);
    EXPECT_EQ(*redone.sources[0].stream->markers, "time,label\n0:01,goal\n");
}

TEST_F(EditorFootageTest, AnEditWhileTheStreamIsReadStaysItsOwnStep) {
    const Path recording = movie("stream.mp4");
    write(place / "stream.csv", "0:01\n");
    // Starts the import and keeps its task, so the edit below falls between the start and the
    // result.
    auto adding = editor.addStream(recording, place / "stream.csv", "", false, false);
    // Clip numbers taken while the worker reads the files.
    editor.edit("Count", [](Project& project) { project.lastClip = 4; });
    QCoro::waitFor(std::move(adding));

    EXPECT_EQ(steps(), (std::vector<std::string>{"Count", "Add Stream"}));
    ASSERT_EQ(editor.project().clips.size(), 1u);
    // The import began when lastClip was 0 but gets number 5, after the 4 set meanwhile. Numbers
    // are therefore given out when the result is applied; taking them at the start could give one
    // number to two clips.
    EXPECT_EQ(editor.project().clips[0].number, 5);
    // Takes back the import alone: lastClip returns to 4, not to 0.
    editor.undo();
    EXPECT_TRUE(editor.project().sources.empty());
    EXPECT_TRUE(editor.project().clips.empty());
    EXPECT_EQ(editor.project().lastClip, 4);
}

TEST_F(EditorFootageTest, AnEditorClosedWhileTheStreamIsReadIsLeftAlone) {
    const Path recording = movie("stream.mp4");
    write(place / "stream.csv", "0:01\n");
    auto adding = editor.addStream(recording, place / "stream.csv", "", false, false);
    const int saves = h.saves;
    // From here the fixture's editor reference is dangling, so only h may be used.
    h.editor.reset();
    // The task still has to run to its end without touching the destroyed editor or saving.
    QCoro::waitFor(std::move(adding));
    EXPECT_EQ(h.saves, saves);
}

// /dev/zero never ends, so reading it whole would never finish. The recording is still added, only
// without clips.
TEST_F(EditorFootageTest, AnUnreadableMarkerFileCountsAsNone) {
    const Path recording = movie("stream.mp4");
    QCoro::waitFor(editor.addStream(recording, Path("/dev/zero"), "", false, false));
    ASSERT_EQ(editor.project().sources.size(), 1u);
    EXPECT_TRUE(editor.project().clips.empty());
}

TEST_F(EditorFootageTest, ARecordingThatCannotBeUsedIsNamedWithTheReason) {
    write(place / "broken.mp4", "junk");
    // A genuine movie of a single picture, 0.2 seconds at 5 a second, that is too wide. It gets
    // past reading and is refused for its size.
    TestMedia::ffmpeg("-f lavfi -i color=s=33000x2:d=0.2:r=5 -c:v ffv1 '" + (place / "wide.mkv").string() + "'");
    const std::pair<const char*, const char*> cases[] = {
        {"broken.mp4", "broken.mp4 could not be read"},
        {"wide.mkv", "wide.mkv cannot be used: its pictures of 33000 × 2 are larger than 32767 pixels a side."},
    };
    for (const auto& [name, said] : cases) {
        QCoro::waitFor(editor.addStream(place / name, std::nullopt, "", false, false));
        EXPECT_EQ(editor.toast(), said);
    }
    EXPECT_EQ(h.ui.beeps, 2);
    EXPECT_TRUE(editor.project().sources.empty());
    EXPECT_TRUE(steps().empty());
}

// Two sources whose files are not where the project says, the second in the open video.
class FindingSourcesTest : public EditorFootageTest {
protected:
    Uuid first, second;

    void SetUp() override {
        Source a{.path = (place / "gone" / "a.mp4").string(), .length = 2};
        Source b{.path = (place / "gone" / "b.mp4").string(), .length = 2};
        first = a.id;
        second = b.id;
        Video video;
        video.number = 1;
        video.cuts = {Cut{.source = b.id, .start = 0, .end = 1}};
        // Both sources and the video go in as one edit. The tests below count on this being the
        // only step before their own.
        editor.edit("Sources", [&](Project& project) {
            project.sources = {a, b};
            project.videos = {video};
        });
        // Looks for the files once, so that both sources are known to be missing before a test
        // starts.
        QCoro::waitFor(editor.findSources());
        ASSERT_EQ(editor.missing(), (std::set<Uuid>{first, second}));
    }
};

// Looking again with the same result must not save, add a step or rebuild anything.
TEST_F(FindingSourcesTest, NothingChangedChangesNothing) {
    const int saves = h.saves;
    const std::size_t builds = h.builds.size();
    QCoro::waitFor(editor.findSources());
    EXPECT_EQ(h.saves, saves);
    EXPECT_EQ(steps().size(), 1u);
    EXPECT_EQ(h.builds.size(), builds);
}

// The file returns to the path the project already has, so there is no step to undo. The open
// video uses this source, which is why it is built again.
TEST_F(FindingSourcesTest, AFileBackInPlaceReturnsAndReloads) {
    std::filesystem::create_directories(place / "gone");
    std::filesystem::copy_file(TestMedia::frames(), place / "gone" / "b.mp4");
    const std::size_t builds = h.builds.size();
    QCoro::waitFor(editor.findSources());
    EXPECT_EQ(editor.missing(), std::set<Uuid>{first});
    EXPECT_TRUE(editor.project().sources[1].bookmark.has_value());
    EXPECT_GT(h.builds.size(), builds);
    EXPECT_EQ(steps().size(), 1u);
}

// The name of a single chosen file does not matter: it goes to the first missing source, and the
// second stays missing.
TEST_F(FindingSourcesTest, OneChosenFileRelinksTheFirstMissingSource) {
    const Path chosen = movie("whatever.mp4");
    QCoro::waitFor(editor.findMissing(chosen));
    EXPECT_EQ(editor.project().sources[0].path, chosen.string());
    EXPECT_EQ(editor.missing(), std::set<Uuid>{second});
    EXPECT_EQ(editor.toast(), "Found 1 missing file");
    EXPECT_EQ(steps().back(), "Find Missing Files");
}

// In a folder the names decide, including upper and lower case: a.mp4 is matched, but B.mp4 does
// not stand in for b.mp4.
TEST_F(FindingSourcesTest, AFolderRelinksByExactFileName) {
    movie("a.mp4");
    movie("B.mp4");
    QCoro::waitFor(editor.findMissing(place));
    EXPECT_EQ(editor.missing(), std::set<Uuid>{second});
    EXPECT_EQ(editor.toast(), "Found 1 missing file");
}

TEST_F(FindingSourcesTest, NothingFoundIsSaidWithoutAStep) {
    movie("A.MP4");
    QCoro::waitFor(editor.findMissing(place));
    EXPECT_EQ(editor.toast(), "None of the missing files were there");
    // The one step is the edit from SetUp.
    EXPECT_EQ(steps().size(), 1u);
    EXPECT_EQ(h.ui.beeps, 0);
}

}  // namespace
}  // namespace tarvi
