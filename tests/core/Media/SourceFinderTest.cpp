/*
 * Checks how SourceFinder::find brings a project's sources up to date with the disk. It changes
 * the project in place and returns the ids of the sources it could not find. A file still at its
 * path gains a bookmark if it has none, a moved one is followed by its bookmark, and one found
 * neither way is left as it was. Real files in a temporary folder stand behind the sources.
 */
#include <gtest/gtest.h>

#include "core/Media/SourceFinder.h"
#include "platform/system/FileBookmark.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

class SourceFinderTest : public ::testing::Test {
protected:
    TemporaryFolder folder;

    // Without makeFile the path leads to no file. The returned reference holds only until the next
    // source is added.
    Source& addSource(const std::string& name, bool makeFile = true) {
        const Path path = folder.path() / "footage" / name;
        if (makeFile) {
            Files::makeFolders(path.parent_path());
            Files::writeAtomically(path, "footage of " + name);
        }
        project.sources.push_back(Source{.path = path.string(), .length = 10});
        return project.sources.back();
    }

    Project project;
};

TEST_F(SourceFinderTest, AProjectWithoutSourcesStaysAsItIs) {
    EXPECT_TRUE(SourceFinder::find(project).empty());
    EXPECT_EQ(project, Project());
}

TEST_F(SourceFinderTest, FilesInPlaceGainABookmarkOnceAndKeepIt) {
    addSource("a.mov");
    // These bytes are no real bookmark, but the file is at its path, so they are kept as they are.
    addSource("b.mov").bookmark = bytesOf("anything at all");
    Files::makeFolders(folder.path() / "a folder");
    // A source whose path is a folder gains a bookmark too.
    project.sources.push_back(Source{.path = (folder.path() / "a folder").string()});
    const Project before = project;

    EXPECT_TRUE(SourceFinder::find(project).empty());
    EXPECT_EQ(project.sources[0].bookmark, FileBookmark::make(before.sources[0].path));
    EXPECT_EQ(project.sources[1], before.sources[1]);
    EXPECT_TRUE(project.sources[2].bookmark);

    const Project found = project;
    // A second run must change nothing, or the project would differ after each search.
    EXPECT_TRUE(SourceFinder::find(project).empty());
    EXPECT_EQ(project, found);
}

TEST_F(SourceFinderTest, AMovedFileIsFollowedAndItsPathAdopted) {
    addSource("a.mov");
    // This first run makes the bookmark; without it the renamed file could not be followed.
    SourceFinder::find(project);
    const Path moved = folder.path() / "footage" / "sorted" / "jump.mov";
    Files::makeFolders(moved.parent_path());
    std::filesystem::rename(project.sources[0].path, moved);

    EXPECT_TRUE(SourceFinder::find(project).empty());
    EXPECT_EQ(project.sources[0].path, moved.string());
    // The bookmark is made anew for the new path, so path and bookmark agree again.
    EXPECT_EQ(project.sources[0].bookmark, FileBookmark::make(moved));
}

TEST_F(SourceFinderTest, FilesFoundNeitherWayAreMissingAndUntouched) {
    auto& deleted = addSource("deleted.mov");
    // A bookmark made while the file existed leads nowhere once it is deleted.
    deleted.bookmark = FileBookmark::make(deleted.path);
    std::filesystem::remove(deleted.path);
    addSource("never.mov", false);
    addSource("foreign.mov", false).bookmark = bytesOf("made by another program");
    addSource("here.mov");
    const Project before = project;

    const auto missing = SourceFinder::find(project);
    EXPECT_EQ(missing, (std::set<Uuid>{before.sources[0].id, before.sources[1].id, before.sources[2].id}));
    // The fourth source is left out of this check, because being found gives it a bookmark.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(project.sources[i], before.sources[i]);
}

}  // namespace
}  // namespace tarvi
