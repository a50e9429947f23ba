/*
 * Checks how a record made by FileBookmark leads back to a file after moves, copies, size changes
 * and deletion. The fixture puts one file two folders below a temporary root. Tests take the
 * record first, then disturb the tree, then call resolve; the order matters because make gives
 * nothing for a path that does not exist. What resolve returns carries the path found and a stale
 * flag, which is set in the cases where the place or the size has changed.
 */
#include <gtest/gtest.h>

#include "platform/system/FileBookmark.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

class FileBookmarkTest : public ::testing::Test {
protected:
    // Must stay the first member: the paths below are built from it when the fixture is
    // constructed.
    TemporaryFolder folder;
    // footage/day one/clip.mov inside the temporary folder.
    const Path oldFolder = folder.path() / "footage" / "day one";
    const Path file = oldFolder / "clip.mov";

    void SetUp() override {
        Files::makeFolders(oldFolder);
        // The text is itself 12 bytes long. The size matters, since later tests write files of the
        // same or another size to match it or miss it.
        Files::writeAtomically(file, "twelve bytes");
    }

    Bytes bookmark() const {
        const auto made = FileBookmark::make(file);
        // A fatal assertion cannot be used in a function that returns a value, so a failure is
        // noted here and the caller goes on with empty bytes.
        EXPECT_TRUE(made);
        return made.value_or(Bytes());
    }

    void moveTo(const Path& to) const {
        Files::makeFolders(to.parent_path());
        // Within one file system a rename keeps the inode, so the file stays the same one under
        // another path.
        std::filesystem::rename(file, to);
    }
};

TEST_F(FileBookmarkTest, NothingThereGivesNoRecord) {
    EXPECT_EQ(FileBookmark::make(oldFolder / "gone.mov"), std::nullopt);
    // A folder can be recorded as well as a file.
    EXPECT_TRUE(FileBookmark::make(oldFolder));
}

TEST_F(FileBookmarkTest, AFileInPlaceIsFoundWhereItIs) {
    const auto resolved = FileBookmark::resolve(bookmark());
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, file);
    EXPECT_FALSE(resolved->stale);
}

TEST_F(FileBookmarkTest, AMovedFileIsFoundNearItsOldPlace) {
    // A new name beside the old place, two folders further down, below a sibling folder, and up in
    // the parent.
    for (const Path& to : {oldFolder / "renamed.mov", oldFolder / "sorted" / "deeper" / "clip.mov",
                           folder.path() / "footage" / "day-1" / "kept" / "clip.mov",
                           folder.path() / "footage" / "clip.mov"}) {
        const auto record = bookmark();
        moveTo(to);
        const auto resolved = FileBookmark::resolve(record);
        ASSERT_TRUE(resolved) << to;
        EXPECT_EQ(resolved->path, to);
        EXPECT_TRUE(resolved->stale);
        // Puts the file back, because the next round takes its record at the original place.
        std::filesystem::rename(to, file);
    }
}

TEST_F(FileBookmarkTest, ACopyWithTheSameNameAndSizeStandsInForTheFile) {
    const auto record = bookmark();
    const Path copy = folder.path() / "footage" / "backup" / "clip.mov";
    Files::makeFolders(copy.parent_path());
    std::filesystem::copy_file(file, copy);
    Files::makeFolders(oldFolder / "other");
    // This decoy has the right name and lies below the old folder, but its 10 bytes do not match
    // the recorded 12.
    Files::writeAtomically(oldFolder / "other" / "clip.mov", "other size");
    std::filesystem::remove(file);
    const auto resolved = FileBookmark::resolve(record);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, copy);
    EXPECT_TRUE(resolved->stale);
}

TEST_F(FileBookmarkTest, AChangedSizeInPlaceIsStale) {
    const auto record = bookmark();
    // Grows the file from 12 to 100 bytes without replacing it, so the path and the inode still
    // match and only the size differs.
    std::filesystem::resize_file(file, 100);
    const auto resolved = FileBookmark::resolve(record);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, file);
    EXPECT_TRUE(resolved->stale);
}

TEST_F(FileBookmarkTest, NothingBeyondTheSearchedAreaOrOfAnotherSize) {
    const auto record = bookmark();
    moveTo(folder.path() / "elsewhere" / "far" / "clip.mov");
    // The decoys each fail on one point: this one has the right size under another name, the one
    // in sub has the right name but 16 bytes.
    Files::writeAtomically(oldFolder / "clip.mov.part", "twelve bytes");
    Files::makeFolders(oldFolder / "sub");
    Files::writeAtomically(oldFolder / "sub" / "clip.mov", "not twelve bytes");
    EXPECT_EQ(FileBookmark::resolve(record), std::nullopt);
}

TEST_F(FileBookmarkTest, AReusedInodeOfAnotherSizeIsNotTheFile) {
    const auto record = bookmark();
    std::filesystem::remove(file);
    // Likely to get the freed inode; whether or not it does, it is not the file.
    Files::writeAtomically(oldFolder / "new.mov", "a new file of another size");
    EXPECT_EQ(FileBookmark::resolve(record), std::nullopt);
}

TEST_F(FileBookmarkTest, BytesNotOursDoNotResolve) {
    auto record = bookmark();
    Bytes otherVersion = record;
    // Changing the one byte at index 4 is enough for the whole record to be refused, though the
    // rest is intact.
    otherVersion[4] = 2;
    const Bytes truncated(record.begin(), record.begin() + 20);
    for (const Bytes& bytes : {Bytes(), bytesOf("book"), bytesOf("not a bookmark of ours at all, long enough"),
                               otherVersion, truncated})
        EXPECT_EQ(FileBookmark::resolve(bytes), std::nullopt);
}

}  // namespace
}  // namespace tarvi
