/*
 * Checks the folder that privateTemporaryFolder makes under TMPDIR and names after the user id.
 * Both tests point TMPDIR at a temporary folder of their own, so the user's real one is left
 * alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/PrivateTemporaryFolder.h"
#include "platform/system/UserError.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

TEST(PrivateTemporaryFolder, IsMadeForTheUserAloneAndTightenedWhenOpen) {
    TemporaryFolder folder;
    const ScopedEnvironment temporary("TMPDIR", folder.path().string());
    const Path expected = folder.path() / ("tarvi-" + std::to_string(::getuid()));
    EXPECT_EQ(privateTemporaryFolder(), expected);
    struct stat info {};
    ASSERT_EQ(::stat(expected.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Opens the folder to others. The next call must bring 0755 back to 0700, not just accept the
    // folder because it exists.
    ASSERT_EQ(::chmod(expected.c_str(), 0755), 0);
    EXPECT_EQ(privateTemporaryFolder(), expected);
    ASSERT_EQ(::stat(expected.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(PrivateTemporaryFolder, ALinkOrAFileInItsPlaceIsRefused) {
    TemporaryFolder folder;
    const ScopedEnvironment temporary("TMPDIR", folder.path().string());
    const Path place = folder.path() / ("tarvi-" + std::to_string(::getuid()));
    // The link leads to a real folder of the same user, so a check that follows links would find
    // nothing wrong. The entry itself has to be examined.
    std::filesystem::create_directory_symlink(folder.path(), place);
    EXPECT_THROW(privateTemporaryFolder(), FileError);
    std::filesystem::remove(place);
    Files::writeAtomically(place, std::string_view("x"));
    EXPECT_THROW(privateTemporaryFolder(), FileError);
}

}  // namespace
}  // namespace tarvi
