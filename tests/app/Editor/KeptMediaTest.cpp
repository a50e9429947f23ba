/*
 * Checks how a chosen media file is copied into a package and which reference stands for it
 * afterwards. Each test writes its files below a temporary folder, calls KeptMedia::keep and
 * compares the returned reference with what the media folder then holds. Reuse goes by name and
 * bytes together, and a refused or failed file must leave the folder as it was. Tests about cloud
 * files replace the CloudFiles implementation, which TearDown puts back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/Editor/KeptMedia.h"
#include "platform/system/Folders.h"
#include "platform/system/UserError.h"
#include "support/AwayFiles.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

class KeptMediaTest : public ::testing::Test {
protected:
    // The replacement is set through a static call and would otherwise carry over into later
    // tests.
    void TearDown() override { CloudFiles::use(nullptr); }

    // The folder argument allows several files of one name with different bytes.
    Path chosen(const std::string& folder, const std::string& name, std::string_view bytes) {
        const Path path = root.path() / "chosen" / folder / name;
        Files::makeFolders(path.parent_path());
        Files::writeAtomically(path, bytes);
        return path;
    }
    // Every name in the package's media folder, hidden ones included.
    std::vector<std::string> kept(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : Folders::entries(package / "media" / folder)) names.push_back(entry.path().filename().string());
        return names;
    }

    TemporaryFolder root;
    // Only a path: the folder does not exist until keep or a test makes it.
    Path package = root.path() / "Show.tvproj";
};

TEST_F(KeptMediaTest, ReusesTheSameBytesAndNumbersOtherFilesOfTheName) {
    const auto first = chosen("a", "whoosh.wav", "one");
    const auto second = chosen("b", "whoosh.wav", "two");
    const auto third = chosen("c", "whoosh.wav", "three");
    struct Case {
        Path file;
        std::string reference;
    };
    // For "three", whoosh.wav holds "one" and whoosh 2.wav holds "two", so number 3 is the first
    // free one. Asking again for "two" passes the first name and stops at the second, whose bytes
    // match, without a new copy.
    for (const auto& [file, reference] : {Case{first, "media/sounds/whoosh.wav"}, Case{first, "media/sounds/whoosh.wav"},
                                          Case{second, "media/sounds/whoosh 2.wav"}, Case{third, "media/sounds/whoosh 3.wav"},
                                          Case{second, "media/sounds/whoosh 2.wav"}})
        EXPECT_EQ(KeptMedia::keep(package, "sounds", file), reference) << file;
    // In name order, where the space of "whoosh 2.wav" sorts before the dot of "whoosh.wav".
    EXPECT_EQ(kept("sounds"), (std::vector<std::string>{"whoosh 2.wav", "whoosh 3.wav", "whoosh.wav"}));
    EXPECT_EQ(Files::readText(package / "media/sounds/whoosh 3.wav"), "three");
    // A file chosen from the package's own copies is its own reference.
    EXPECT_EQ(KeptMedia::keep(package, "sounds", package / "media/sounds/whoosh 2.wav"), "media/sounds/whoosh 2.wav");
}

TEST_F(KeptMediaTest, TheSearchForAFreeNameEnds) {
    const auto first = chosen("a", "whoosh.wav", "one");
    // Creates the sounds folder, so that the odd name below meets something that exists.
    KeptMedia::keep(package, "sounds", first);
    // Cut short at its NUL, the name and every numbered form of it name the kept sounds' folder.
    EXPECT_THROW(KeptMedia::keep(package, "sounds", first.parent_path() / std::string("\0", 1)), UserError);
    EXPECT_EQ(kept("sounds"), (std::vector<std::string>{"whoosh.wav"}));
}

TEST_F(KeptMediaTest, AMediaFolderLeadingOutOfThePackageIsNotWrittenThrough) {
    const Path outside = root.path() / "theirs";
    Files::makeFolders(outside);
    Files::makeFolders(package);
    // The whole media folder is a link here, so even creating "sounds" inside it would write
    // outside the package.
    std::filesystem::create_symlink(outside, package / "media");
    EXPECT_THROW(KeptMedia::keep(package, "sounds", chosen("a", "whoosh.wav", "one")), UserError);
    EXPECT_TRUE(std::filesystem::is_empty(outside));
}

TEST_F(KeptMediaTest, NamesWithoutExtensionAndTakenPlacesGetTheNextNumber) {
    EXPECT_EQ(KeptMedia::keep(package, "music", chosen("a", "theme", "one")), "media/music/theme");
    EXPECT_EQ(KeptMedia::keep(package, "music", chosen("b", "theme", "two")), "media/music/theme 2");
    // A folder or a dangling link standing under a name is neither reused nor replaced.
    Files::makeFolders(package / "media/pictures/clip.mov");
    // std::filesystem::exists follows links and reports a dangling one as absent. A check by that
    // alone would take this name for free.
    std::filesystem::create_symlink(root.path() / "nowhere", package / "media/pictures/clip 2.mov");
    EXPECT_EQ(KeptMedia::keep(package, "pictures", chosen("a", "clip.mov", "frames")), "media/pictures/clip 3.mov");
    EXPECT_TRUE(std::filesystem::is_symlink(package / "media/pictures/clip 2.mov"));
}

TEST(KeptMediaNames, NumberGoesBeforeTheLastExtension) {
    struct Case {
        std::string name;
        int n;
        std::string numbered;
    };
    // Number 1 is the name unchanged. Only the last extension moves behind the number, and the
    // leading dot of ".hidden" starts no extension.
    for (const auto& [name, n, numbered] : {Case{"whoosh.wav", 1, "whoosh.wav"}, Case{"whoosh.wav", 2, "whoosh 2.wav"},
                                            Case{"whoosh", 2, "whoosh 2"}, Case{"song.final.mp3", 3, "song.final 3.mp3"},
                                            Case{".hidden", 2, ".hidden 2"}})
        EXPECT_EQ(KeptMedia::numbered(name, n), numbered) << name;
}

TEST_F(KeptMediaTest, WithoutAPackageTheAbsolutePathIsTheReference) {
    const auto cloud = std::make_shared<AwayFiles>(std::set<std::string>{"rain.wav"});
    CloudFiles::use(cloud);
    const auto file = chosen("a", "rain.wav", "drops");
    // Nothing is copied without a package, so the bytes need not be here: the file counts as away,
    // yet no download is asked for.
    EXPECT_EQ(KeptMedia::keep(std::nullopt, "sounds", file), file.string());
    EXPECT_TRUE(cloud->asked.empty()) << "nothing is asked for";
}

TEST_F(KeptMediaTest, AFileStillInTheCloudIsAskedForAndNothingIsCopied) {
    const auto cloud = std::make_shared<AwayFiles>(std::set<std::string>{"rain.wav"});
    CloudFiles::use(cloud);
    const auto file = chosen("a", "rain.wav", "drops");
    try {
        KeptMedia::keep(package, "sounds", file);
        // Returns from the test, so the checks below run only after the expected error.
        FAIL();
    } catch (const UserError& error) {
        EXPECT_STREQ(error.what(), "“rain.wav” is still in iCloud. It is downloading now; try again in a moment.");
    }
    EXPECT_EQ(cloud->asked, std::vector<Path>{file});
    // The cloud check must come before any folder is made, or an empty media folder would remain.
    EXPECT_FALSE(Files::exists(package / "media"));
}

TEST_F(KeptMediaTest, AFailedCopyLeavesNothingBehind) {
    const auto existing = chosen("a", "take.wav", "first");
    KeptMedia::keep(package, "sounds", existing);
    // A folder cannot be copied as a sound, and a file that is gone cannot be read.
    Files::makeFolders(root.path() / "chosen/b/take.wav");
    // Both carry the name of the sound already kept, so keep also has to get past a taken name.
    // Neither may leave a "take 2.wav" or a partial copy.
    for (const Path& bad : {root.path() / "chosen/b/take.wav", root.path() / "chosen/gone/take.wav"}) {
        EXPECT_THROW(KeptMedia::keep(package, "sounds", bad), FileError) << bad;
        EXPECT_EQ(kept("sounds"), std::vector<std::string>{"take.wav"}) << bad;
    }
}

}  // namespace
}  // namespace tarvi
