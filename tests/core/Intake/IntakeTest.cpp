/*
 * Checks how chosen files and folders become movies to add to a project. Intake::videos walks the
 * paths and picks movies by name, Intake::lengths opens them and keeps those that can be measured
 * and drawn, and Intake::groupName derives a name for the group. Unusable entries are left out
 * without failing the rest, and the order of the others is kept. Files held in the cloud go
 * through CloudFiles, which one test replaces for its own duration.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "core/Intake/Intake.h"
#include "platform/media/Asset.h"
#include "platform/system/CloudFiles.h"
#include "platform/system/Files.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// One byte is enough where files are judged by name, and it makes a broken movie where they are
// opened.
void touch(const Path& path) {
    Files::makeFolders(path.parent_path());
    Files::writeAtomically(path, std::string_view("x"));
}

// The temporary folder's own path is cut off, so the expected names can be written out.
std::vector<std::string> relative(const std::vector<Path>& paths, const Path& base) {
    std::vector<std::string> names;
    for (const auto& path : paths) names.push_back(path.lexically_relative(base).string());
    return names;
}

TEST(Intake, VideosSkipsHiddenEntriesPackagesAndOtherFiles) {
    TemporaryFolder folder;
    const Path root = folder.path();
    // The endings come in mixed case because it must not matter. Whatever lies inside a hidden
    // folder or a .tvproj package is skipped too, even with a movie's ending.
    for (const char* name : {"b.MOV", "a.mp4", ".hidden.mov", "notes.txt", "noextension", "Old.tvproj/inside.mov",
                             ".secret/inside.mp4", "day/clip 10.mov", "day/clip 2.Mp4", "day/sound.m4a"}) {
        touch(root / name);
    }
    std::filesystem::create_directories(root / "folder.mov");  // judged by its name alone
    // Numbers in names sort by value, so "clip 2" comes before "clip 10"; plain text order would
    // turn them round.
    EXPECT_EQ(relative(Intake::videos({root}), root),
              (std::vector<std::string>{"a.mp4", "b.MOV", "day/clip 2.Mp4", "day/clip 10.mov", "folder.mov"}));
}

TEST(Intake, VideosKeepsDuplicatesAndPassesOverMissingPaths) {
    TemporaryFolder folder;
    touch(folder.path() / "a.mov");
    touch(folder.path() / "clip.txt");
    // The file a.mov is found once through its folder and once by its own path, and both are kept.
    // The wrong ending is refused even for a file named directly.
    const auto found = Intake::videos({folder.path() / "missing.mov", folder.path(), folder.path() / "a.mov",
                                       folder.path() / "clip.txt"});
    EXPECT_EQ(relative(found, folder.path()), (std::vector<std::string>{"a.mov", "a.mov"}));
}

TEST(Intake, LengthsLeavesOutWhatCannotBeMeasuredAndKeepsTheOrder) {
    TemporaryFolder folder;
    touch(folder.path() / "broken.mov");
    const auto measured = Intake::lengths(
        {TestMedia::sound(), folder.path() / "broken.mov", folder.path() / "missing.mp4", TestMedia::frames()});
    // Two of the four are dropped, so positions no longer match the input; each result carries its
    // path for that reason.
    ASSERT_EQ(measured.size(), 2u);
    EXPECT_EQ(measured[0].url, TestMedia::sound());
    EXPECT_NEAR(measured[0].length, 2.55, 0.01);
    EXPECT_EQ(measured[1].url, TestMedia::frames());
    EXPECT_NEAR(measured[1].length, 2.0, 0.05);
}

TEST(Intake, MoviesWhosePicturesCannotBeDrawnAreRefusedWithTheReason) {
    TemporaryFolder folder;
    const Path wide = folder.path() / "wide.mkv";
    // Just one side is over the limit of 32767, which is enough to refuse the movie.
    TestMedia::ffmpeg("-f lavfi -i color=s=33000x2:d=0.2:r=5 -c:v ffv1 '" + wide.string() + "'");
    std::vector<std::string> refused;
    // The list of reasons is optional, as the other calls here leave it out. One refusal does not
    // stop the next file from being measured.
    const auto measured = Intake::lengths({wide, TestMedia::frames()}, &refused);
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(measured[0].url, TestMedia::frames());
    EXPECT_EQ(refused, (std::vector<std::string>{
                           "wide.mkv cannot be used: its pictures of 33000 × 2 are larger than 32767 pixels a side."}));
}

TEST(Intake, APictureTrackWithoutASizeCannotBeDrawn) {
    // A zero or negative number on either side counts as no size.
    for (const PixelSize size : {PixelSize{0, 1920}, PixelSize{1080, 0}, PixelSize{-2, -2}})
        EXPECT_EQ(VideoTrackInfo{.naturalSize = size}.undrawable(), "its pictures have no size that can be read");
    // The limit itself is still allowed; only a larger side is refused.
    EXPECT_EQ((VideoTrackInfo{.naturalSize = {32767, 32767}}.undrawable()), std::nullopt);
}

// Cloud files that are away until asked for once.
class CloudDrive : public CloudFiles {
public:
    bool here(const Path& file) const override {
        const std::lock_guard guard(lock_);
        return asked_.contains(file);
    }
    void startDownload(const Path& file) const override {
        const std::lock_guard guard(lock_);
        // Asking once makes the file count as here from the next check on, with no waiting.
        asked_.insert(file);
    }

private:
    // The overridden methods are const, so the lock and the set must be mutable. Both methods take
    // the lock, because the set may be read and changed from several threads.
    mutable std::mutex lock_;
    mutable std::set<Path> asked_;
};

TEST(Intake, CloudFilesAwayAreAskedForAndLeftOutUntilHere) {
    // The replacement is shared by the whole process, so a destructor ends it however the test is
    // left, and later tests do not meet this drive.
    struct Restore {
        ~Restore() { CloudFiles::use(nullptr); }
    } restore;
    CloudFiles::use(std::make_shared<CloudDrive>());
    // The first call starts the download and returns without the file instead of waiting for it;
    // the second call then finds it here.
    EXPECT_TRUE(Intake::lengths({TestMedia::sound()}).empty());
    EXPECT_EQ(Intake::lengths({TestMedia::sound()}).size(), 1u);
}

TEST(Intake, GroupNameIsTheSharedFolderName) {
    // Only the name of the last folder is compared, so different parents such as /a and /b do not
    // matter.
    EXPECT_EQ(Intake::groupName({"/a/Footage/x.mov", "/b/Footage/y.mov"}), "Footage");
    // Files from folders of different names, or no files at all, fall back to a made-up name.
    for (const auto& files : {std::vector<Path>{"/a/Day1/x.mov", "/a/Day2/y.mov"}, std::vector<Path>{}}) {
        const std::string name = Intake::groupName(files);
        EXPECT_TRUE(name.starts_with("Added ")) << name;
        // "Added " has 6 characters, so at least 7 more must follow; what they say is left open
        // here.
        EXPECT_GT(name.size(), 12u) << name;
    }
}

}  // namespace
}  // namespace tarvi
