/*
 * Runs the built program's --add-files and --add-stream modes and checks the printed line, the
 * exit status and the project read back from disk. Each test creates an empty package p.tvproj in
 * its own temporary folder, puts footage beside it and runs the program there with relative names.
 * The package has to exist before the run, since these modes add to a project.
 */
#include <gtest/gtest.h>

#include "core/Format/ProjectPackage.h"
#include "platform/system/Files.h"
#include "support/RunTarvi.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// The parent folders are made first because copy_file does not create them. It throws when the
// target already exists, so a test can copy to a name only once.
void copyFile(const Path& from, const Path& to) {
    Files::makeFolders(to.parent_path());
    std::filesystem::copy_file(from, to);
}

TEST(HeadlessFootage, AddFilesAddsTheMoviesOfAFolderInNaturalOrder) {
    TemporaryFolder folder;
    ProjectPackage::create(folder.path() / "p.tvproj");
    // Compared character by character, "clip 10" would come before "clip 2"; the numbers are
    // picked so that natural order gives the opposite result.
    copyFile(TestMedia::mute(), folder.path() / "day" / "clip 10.mov");
    copyFile(TestMedia::mute(), folder.path() / "day" / "clip 2.mov");
    copyFile(TestMedia::mute(), folder.path() / "day" / ".hidden.mov");
    Files::writeAtomically(folder.path() / "day" / "notes.txt", std::string_view("x"));
    // Only the paths before the first option count.
    const Ran ran = runTarvi(folder.path(), {"--add-files", "p.tvproj", "day", "--x", "other.mov"});
    // The folder holds four files, but the dot file and the text file are not counted. Each of the
    // two movies brings one clip.
    EXPECT_EQ(ran.output, "added 2 files; 2 clips in all\n");
    EXPECT_EQ(ran.status, 0);
    const Project project = ProjectPackage::read(folder.path() / "p.tvproj");
    ASSERT_EQ(project.sources.size(), 2u);
    EXPECT_EQ(Path(project.sources[0].path), folder.path() / "day" / "clip 2.mov");
    EXPECT_EQ(Path(project.sources[1].path), folder.path() / "day" / "clip 10.mov");
    // The folder given becomes one group with its name, not one group for each file.
    ASSERT_EQ(project.groups.size(), 1u);
    EXPECT_EQ(project.groups[0].name, "day");
}

TEST(HeadlessFootage, FootageModesComeBeforeNewAndNeedTwoArguments) {
    TemporaryFolder folder;
    ProjectPackage::create(folder.path() / "p.tvproj");
    // No paths before the next option: an empty group is still added and written.
    Ran ran = runTarvi(folder.path(), {"--add-files", "p.tvproj", "--new", "q.tvproj"});
    EXPECT_EQ(ran.output, "added 0 files; 0 clips in all\n");
    // Only one mode runs: --add-files is carried out and the --new after it only ends its list of
    // paths.
    EXPECT_FALSE(Files::exists(folder.path() / "q.tvproj"));
    EXPECT_EQ(ProjectPackage::read(folder.path() / "p.tvproj").groups.size(), 1u);
    // Too few arguments after --add-stream: passed over for --new.
    ran = runTarvi(folder.path(), {"--new", "q.tvproj", "--add-stream", "p.tvproj"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_TRUE(Files::exists(folder.path() / "q.tvproj"));
}

// A source over the limit is still added, it just gets no clip. The missing file is neither
// counted nor an error for the exit status.
TEST(HeadlessFootage, FilesLongerThan600SecondsGetNoClip) {
    TemporaryFolder folder;
    ProjectPackage::create(folder.path() / "p.tvproj");
    // Half a second over the limit. At 8000 mono samples of 2 bytes a second the sound takes about
    // 9.6 MB.
    TestMedia::ffmpeg("-f lavfi -i anullsrc=r=8000:cl=mono -t 600.5 -c:a pcm_s16le '" +
                      (folder.path() / "long.mov").string() + "'");
    const Ran ran = runTarvi(folder.path(), {"--add-files", "p.tvproj", "long.mov", "missing.mov"});
    EXPECT_EQ(ran.output, "added 1 files; 0 clips in all\n");
    EXPECT_EQ(ran.status, 0);
}

TEST(HeadlessFootage, AddStreamWithoutMarkers) {
    TemporaryFolder folder;
    ProjectPackage::create(folder.path() / "p.tvproj");
    copyFile(TestMedia::frames(), folder.path() / "rec.mp4");
    const Ran ran = runTarvi(folder.path(), {"--add-stream", "p.tvproj", "rec.mp4"});
    EXPECT_EQ(ran.output, "added rec.mp4: 0 clips from no markers\n");
    EXPECT_EQ(ran.status, 0);
    const Project project = ProjectPackage::read(folder.path() / "p.tvproj");
    ASSERT_EQ(project.sources.size(), 1u);
    EXPECT_EQ(project.sources[0].kind, Source::Kind::stream);
    // The group takes the name of the video without its ending.
    EXPECT_EQ(project.groups[0].name, "rec");
}

TEST(HeadlessFootage, AddStreamWithFoundAndGivenMarkers) {
    TemporaryFolder folder;
    ProjectPackage::create(folder.path() / "p.tvproj");
    copyFile(TestMedia::frames(), folder.path() / "rec 1.mp4");
    // One byte that is not UTF-8 (é in Latin-1) is replaced; the markers are read.
    Files::writeAtomically(folder.path() / "rec.csv", std::string_view("Time,Name\n0:01,Go\xE9l\n"));
    Ran ran = runTarvi(folder.path(), {"--add-stream", "p.tvproj", "rec 1.mp4"});
    EXPECT_EQ(ran.output, "added rec 1.mp4: 1 clips from rec.csv\n");
    // A given marker file that cannot be read: named, without clips.
    ran = runTarvi(folder.path(), {"--add-stream", "p.tvproj", "rec 1.mp4", "gone.csv"});
    EXPECT_EQ(ran.output, "added rec 1.mp4: 0 clips from gone.csv\n");
    const Project project = ProjectPackage::read(folder.path() / "p.tvproj");
    // Adding the same video a second time makes a second source; it does not replace the first.
    ASSERT_EQ(project.sources.size(), 2u);
    ASSERT_TRUE(project.sources[0].stream);
    // The text is stored whole, header included, with U+FFFD where the bad byte was.
    EXPECT_EQ(*project.sources[0].stream->markers, "Time,Name\n0:01,Go\uFFFDl\n");
    EXPECT_FALSE(project.sources[1].stream);
    // The single clip is from the first run. Its row's time 0:01 becomes a mark at 1 second.
    ASSERT_EQ(project.clips.size(), 1u);
    EXPECT_EQ(project.clips[0].marks, std::vector<double>{1});
}

TEST(HeadlessFootage, AddStreamOfAVideoThatCannotBeUsedSaysWhyAndChangesNothing) {
    TemporaryFolder folder;
    const Path package = folder.path() / "p.tvproj";
    ProjectPackage::create(package);
    const Path wide = folder.path() / "wide.mkv";
    // 0.2 seconds at 5 pictures a second is one picture. Only its width, 33000, is over the limit
    // of 32767.
    TestMedia::ffmpeg("-f lavfi -i color=s=33000x2:d=0.2:r=5 -c:v ffv1 '" + wide.string() + "'");
    const std::string before = Files::readText(package / "project.json");
    const std::pair<const char*, const char*> cases[] = {
        {"rec.mp4", "error: rec.mp4 could not be read.\n"},
        {"wide.mkv",
         "error: wide.mkv cannot be used: its pictures of 33000 × 2 are larger than 32767 pixels a side.\n"},
    };
    // rec.mp4 is never made in this test, so it stands for a video that cannot be read. Here that
    // ends with status 1, whereas --add-files passes over a missing file with status 0.
    for (const auto& [name, said] : cases) {
        const Ran ran = runTarvi(folder.path(), {"--add-stream", "p.tvproj", name});
        EXPECT_EQ(ran.output, said);
        EXPECT_EQ(ran.status, 1);
    }
    // Compared as text after both runs, so even a rewrite that changed only the layout would show.
    EXPECT_EQ(Files::readText(package / "project.json"), before);
}

}  // namespace
}  // namespace tarvi
