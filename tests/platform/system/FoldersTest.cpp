/*
 * Checks how Folders lists entries and moves whole folders. One move replaces whatever stands at
 * the target, also across file systems, where a plain rename cannot work; the other gives way to
 * an existing target and says so by returning false. After a replacing move over an old folder the
 * tests count the entries beside the target, so an old folder set aside on the way and then
 * forgotten would show.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/UserError.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

void writeFile(const Path& path, const std::string& text) {
    // An ofstream does not make folders and would fail without a word, leaving the file missing.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(Folders, ListsEntriesSortedByName) {
    TemporaryFolder folder;
    for (const char* name : {"b", "a", "C", "a2", "a10"}) writeFile(folder.path() / name, "x");
    std::vector<std::string> names;
    for (const auto& entry : Folders::entries(folder.path())) names.push_back(entry.path().filename().string());
    // The order goes by character code: the capital comes first, and "a10" precedes "a2" because
    // '1' sorts before '2'. Digits are not read as numbers.
    EXPECT_EQ(names, (std::vector<std::string>{"C", "a", "a10", "a2", "b"}));
    EXPECT_THROW(Folders::entries(folder.path() / "missing"), FileError);
}

TEST(Folders, MoveReplacingSwapsAWholeFolder) {
    TemporaryFolder folder;
    writeFile(folder.path() / "new" / "one.txt", "new");
    writeFile(folder.path() / "target" / "old.txt", "old");
    Folders::moveReplacing(folder.path() / "new", folder.path() / "target");
    EXPECT_EQ(Files::readText(folder.path() / "target" / "one.txt"), "new");
    EXPECT_FALSE(Files::exists(folder.path() / "target" / "old.txt"));
    EXPECT_FALSE(Files::exists(folder.path() / "new"));
    EXPECT_EQ(Folders::entries(folder.path()).size(), 1u);  // the old folder is gone too

    writeFile(folder.path() / "fresh" / "f.txt", "f");
    // With nothing at the target there is no old folder to replace, and the move must still work.
    Folders::moveReplacing(folder.path() / "fresh", folder.path() / "place");
    EXPECT_EQ(Files::readText(folder.path() / "place" / "f.txt"), "f");
}

TEST(Folders, MoveReplacingCrossesFileSystems) {
    TemporaryFolder here;
    struct stat shm {}, tmp {};
    // Equal st_dev values mean one file system, where a rename would do and the crossing would go
    // untested.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(here.path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no second file system to move from";
    // Borrows the temporary folder's name to stay apart from other runs in the shared /dev/shm.
    // The source lies outside that folder, so it is the move itself that must clear it away.
    const Path source = Path("/dev/shm") / ("tarvi-folders-" + here.path().filename().string());
    writeFile(source / "deep" / "a.txt", "a");
    writeFile(here.path() / "target" / "old.txt", "old");
    Folders::moveReplacing(source, here.path() / "target");
    EXPECT_EQ(Files::readText(here.path() / "target" / "deep" / "a.txt"), "a");
    EXPECT_FALSE(Files::exists(here.path() / "target" / "old.txt"));
    EXPECT_FALSE(Files::exists(source));
    EXPECT_EQ(Folders::entries(here.path()).size(), 1u);
}

TEST(Folders, MoveIfAbsentLeavesAnExistingTargetAlone) {
    TemporaryFolder folder;
    writeFile(folder.path() / "a" / "x", "a");
    // An empty folder is the telling case: a POSIX rename replaces an empty directory without
    // complaint, so a bare rename would succeed here where the move must refuse.
    std::filesystem::create_directories(folder.path() / "empty");
    EXPECT_FALSE(Folders::moveIfAbsent(folder.path() / "a", folder.path() / "empty"));
    EXPECT_TRUE(Files::exists(folder.path() / "a" / "x"));
    EXPECT_TRUE(Folders::moveIfAbsent(folder.path() / "a", folder.path() / "b"));
    EXPECT_EQ(Files::readText(folder.path() / "b" / "x"), "a");
}

}  // namespace
}  // namespace tarvi
