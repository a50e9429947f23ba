/*
 * Checks when a folder below a root counts as its own: no link on the way may lead out of the root
 * or to the root itself. Each case lays out a fresh root beside a folder called outside, then asks
 * isOwn and made about "media/sounds". The two must agree, with made creating the folder where
 * isOwn says yes and throwing UserError where it says no.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/system/OwnFolders.h"
#include "platform/system/UserError.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

TEST(OwnFolders, AFolderCountsAsOwnOnlyWhenItResolvesInsideTheRoot) {
    const struct {
        const char* name;
        // Lays out the root (and the folder "outside" next to it) before "media/sounds" is made.
        std::function<void(const Path& root, const Path& outside)> layout;
        // Looking at the final place alone is not enough. With media linked to ".", "media/sounds"
        // would land at "sounds" in the root, still inside, and yet the answer is false.
        bool own;
    } cases[] = {
        {"nothing there yet", [](const Path&, const Path&) {}, true},
        {"plain folders", [](const Path& root, const Path&) { Files::makeFolders(root / "media/sounds"); }, true},
        {"a link to a folder inside",
         [](const Path& root, const Path&) {
             Files::makeFolders(root / "kept");
             std::filesystem::create_symlink(root / "kept", root / "media");
         },
         true},
        {"a link out on the way",
         [](const Path& root, const Path& outside) { std::filesystem::create_symlink(outside, root / "media"); }, false},
        {"a link out at the end",
         [](const Path& root, const Path& outside) {
             Files::makeFolders(root / "media");
             // Here media is a plain folder, so a check of the first step alone would miss the
             // link.
             std::filesystem::create_symlink(outside, root / "media/sounds");
         },
         false},
        {"a link that climbs out",
         [](const Path& root, const Path&) { std::filesystem::create_symlink("..", root / "media"); }, false},
        {"a link to the root itself",
         [](const Path& root, const Path&) { std::filesystem::create_symlink(".", root / "media"); }, false},
        {"a dangling link",
         [](const Path& root, const Path& outside) { std::filesystem::create_symlink(outside / "new", root / "media"); },
         false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Made anew for each case, because the layouts put different things under the same name.
        const TemporaryFolder folder;
        const Path root = folder.path() / "a.tvproj";
        const Path outside = folder.path() / "outside";
        Files::makeFolders(root);
        Files::makeFolders(outside);
        each.layout(root, outside);

        EXPECT_EQ(OwnFolders::isOwn(root, "media/sounds"), each.own);
        if (each.own) {
            // The path comes back as it was asked for, even where media is a link to kept.
            EXPECT_EQ(OwnFolders::made(root, "media/sounds"), root / "media/sounds");
            EXPECT_TRUE(std::filesystem::is_directory(root / "media/sounds"));
        } else {
            // The refusal must come before anything is created: making folders through a link
            // would put them in outside.
            EXPECT_THROW(OwnFolders::made(root, "media/sounds"), UserError);
        }
        // Nothing is ever made outside.
        EXPECT_TRUE(std::filesystem::is_empty(outside));
    }
}

}  // namespace
}  // namespace tarvi
