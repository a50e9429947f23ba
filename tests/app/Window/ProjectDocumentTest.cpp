/*
 * Tests the life of project packages under one ProjectController: opening, saving, closing,
 * duplicating, creating, renaming and moving them, and putting items in the trash. A typical test
 * writes a package into the harness's temporary folder, opens it, edits through the document's
 * editor, then closes the document or moves its package and reads the result back from disk.
 * Operations that ask nothing are awaited in one go; those that show a dialog are started,
 * answered and only then waited for. Messages meant for the person gather in harness.errors, where
 * tests check their text or that there are none.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <QFileDialog>
#include <QInputDialog>

#include "app/Editor/Editor.h"
#include "app/Support/DocumentHarness.h"
#include "app/Support/Person.h"
#include "app/Window/Controls/Trash.h"
#include "app/Window/ProjectWindowController.h"
#include "core/Format/ProjectPackage.h"
#include "support/ScopedEnvironment.h"

namespace tarvi {
namespace {

class ProjectDocumentTest : public ::testing::Test {
protected:
    DocumentHarness harness;
    // Refers into the harness, so the harness has to be declared before it.
    ProjectController& controller = *harness.controller;

    // Waits until opening has ended. The result is null when the package cannot be opened, as the
    // damaged one below shows.
    ProjectDocument* open(const Path& package) { return DocumentHarness::await(controller.openReporting(package)); }
    static std::filesystem::file_time_type writtenAt(const Path& file) { return std::filesystem::last_write_time(file); }
};

TEST_F(ProjectDocumentTest, SourcesFoundOnOpeningAreWrittenAtOnceWithoutAStep) {
    const Path footage = harness.folder.path() / "a.mov";
    Files::writeAtomically(footage, "footage");
    Project project;
    // The source is written without a bookmark although its file exists. Opening finds the file
    // and adds the bookmark, which is the correction this test looks for.
    project.sources.push_back(Source{.path = footage.string(), .length = 10});
    const Path package = harness.folder.path() / "Found.tvproj";
    ProjectPackage::write(project, package);

    ProjectDocument* document = open(package);
    ASSERT_NE(document, nullptr);
    // The correction is no edit by the person, so it must not turn up as a step to undo.
    EXPECT_TRUE(document->editor().history().past().empty());
    // The package is read only after closing has succeeded, when nothing is left to be written.
    ASSERT_TRUE(controller.close(*document));
    EXPECT_TRUE(ProjectPackage::read(package).sources.front().bookmark.has_value());
}

TEST_F(ProjectDocumentTest, APackageWithNothingToCorrectIsNotWritten) {
    const Path package = harness.makePackage("Calm.tvproj");
    const auto before = writtenAt(package / "project.json");
    ProjectDocument* document = open(package);
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(controller.close(*document));
    // An equal write time shows that neither opening nor closing wrote the file, not even with the
    // same content.
    EXPECT_EQ(writtenAt(package / "project.json"), before);
}

TEST_F(ProjectDocumentTest, OpeningRemovesTheTemporaryFilesOfKilledWritesButNoFreshOne) {
    const Path package = harness.makePackage("Killed.tvproj");
    const Path killed = Files::temporaryPathFor(package / "project.json");
    const Path writing = Files::temporaryPathFor(package / "undo.json");
    for (const Path& file : {killed, writing}) Files::writeAtomically(file, "{");
    // Both temporary files hold the same unfinished text; what sets them apart is age. The one
    // dated back two minutes counts as left by a killed write, while the fresh one may belong to a
    // write still going on and has to stay.
    std::filesystem::last_write_time(killed, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));

    ProjectDocument* document = open(package);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(Files::exists(killed));
    EXPECT_TRUE(Files::exists(writing));
}

TEST_F(ProjectDocumentTest, EveryCommitIsSavedInPlace) {
    const Path package = harness.makePackage("Trip.tvproj");
    ProjectDocument* document = open(package);
    ASSERT_NE(document, nullptr);
    document->editor().edit("Rename", [](Project& project) { project.language = "de"; });
    // No save is asked for anywhere: the edit itself leads to the write, and closing returns true
    // once the change is kept.
    ASSERT_TRUE(controller.close(*document));
    EXPECT_EQ(ProjectPackage::read(package).language, "de");
}

TEST_F(ProjectDocumentTest, OpeningAnOpenPackageGivesItsDocument) {
    const Path package = harness.makePackage("Trip.tvproj");
    ProjectDocument* first = open(package);
    // The added "." makes a different text for the same package. The controller has to see through
    // that, or two documents would write to one package.
    ProjectDocument* again = open(harness.folder.path() / "." / "Trip.tvproj");
    EXPECT_EQ(first, again);
    EXPECT_EQ(controller.documents().size(), 1u);
}

TEST_F(ProjectDocumentTest, ADamagedPackageIsToldAndOpensNothing) {
    const Path package = harness.folder.path() / "Broken.tvproj";
    Files::makeFolders(package);
    Files::writeAtomically(package / "project.json", "{ not json");
    // Counts the signal that no document is open. Nothing was open before, so the failed opening
    // has to send it once, besides the one error.
    int nothingOpen = 0;
    QObject::connect(&controller, &ProjectController::nothingOpen, [&] { ++nothingOpen; });
    EXPECT_EQ(open(package), nullptr);
    EXPECT_EQ(harness.errors.size(), 1u);
    EXPECT_EQ(nothingOpen, 1);
}

TEST_F(ProjectDocumentTest, TheWindowIsTitledAfterThePackage) {
    // Only the last extension is dropped from the title: "My.Trip.tvproj" gives "My.Trip", not
    // "My".
    ProjectDocument* document = open(harness.makePackage("My.Trip.tvproj"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->window().windowTitle(), "My.Trip");
    EXPECT_EQ(document->window().size(), ProjectWindowController::kSize);
}

TEST_F(ProjectDocumentTest, DuplicatesTakeTheFirstFreeCopyName) {
    const Path folder = harness.folder.path();
    // The test makes each proposed folder itself, which pushes the next call on to the following
    // name: "copy", then "copy 2", then "copy 3". There is no "copy 1".
    EXPECT_EQ(ProjectDocument::duplicatePath(folder / "Trip.tvproj"), folder / "Trip copy.tvproj");
    Files::makeFolders(folder / "Trip copy.tvproj");
    EXPECT_EQ(ProjectDocument::duplicatePath(folder / "Trip.tvproj"), folder / "Trip copy 2.tvproj");
    Files::makeFolders(folder / "Trip copy 2.tvproj");
    EXPECT_EQ(ProjectDocument::duplicatePath(folder / "Trip.tvproj"), folder / "Trip copy 3.tvproj");
    // A copy is treated like any other name: its own duplicate gets a further "copy" and does not
    // continue the numbering of the first.
    EXPECT_EQ(ProjectDocument::duplicatePath(folder / "Trip copy.tvproj"), folder / "Trip copy copy.tvproj");
}

TEST_F(ProjectDocumentTest, DuplicatingCopiesThePackageAndOpensTheCopy) {
    ProjectDocument* document = open(harness.makePackage("Trip.tvproj"));
    ASSERT_NE(document, nullptr);
    DocumentHarness::await(controller.duplicate(*document));
    ASSERT_EQ(controller.documents().size(), 2u);
    // The copy is opened after the original, so it is the last in the list, and the original stays
    // open.
    EXPECT_EQ(controller.documents().back()->package(), harness.folder.path() / "Trip copy.tvproj");
}

TEST_F(ProjectDocumentTest, AFailedSaveIsToldThenAskedAboutOnClosing) {
    const Path package = harness.makePackage("Trip.tvproj");
    ProjectDocument* document = open(package);
    ASSERT_NE(document, nullptr);
    // The package is gone and a file stands in its place: no write can succeed.
    std::filesystem::remove_all(package);
    Files::writeAtomically(package, "in the way");
    document->editor().edit("Rename", [](Project& project) { project.language = "de"; });

    // Sets the answer to the question whether to drop the unsaved change. With no, close returns
    // false and the document stays usable; this has to be tried first, since a yes ends the
    // document.
    harness.drop = false;
    EXPECT_FALSE(controller.close(*document));
    EXPECT_EQ(harness.askedToDrop, 1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(document->editor().toast());
    EXPECT_TRUE(document->editor().toast()->startsWith("The project could not be saved"));

    // With yes, closing goes through although the change was never written.
    harness.drop = true;
    EXPECT_TRUE(controller.close(*document));
    EXPECT_TRUE(controller.documents().empty());
}

TEST_F(ProjectDocumentTest, CreatingOverAnOpenPackageTrashesIt) {
    // The trash lies under XDG_DATA_HOME, so pointing that into the temporary folder keeps the
    // test out of the person's own trash.
    ScopedEnvironment data("XDG_DATA_HOME", (harness.folder.path() / "data").string());
    const Path package = harness.makePackage("Trip.tvproj");
    ProjectDocument* document = open(package);
    document->editor().edit("Rename", [](Project& project) { project.language = "de"; });
    DocumentHarness::await(controller.create(package));
    ASSERT_EQ(controller.documents().size(), 1u);
    // The old package had "de" set, so a missing language shows that the package now at this path
    // is the new one. The old one has to be found in the trash.
    EXPECT_EQ(ProjectPackage::read(package).language, std::nullopt);
    EXPECT_TRUE(Files::exists(harness.folder.path() / "data" / "Trash" / "files" / "Trip.tvproj"));
}

// Runs File > Rename… on the document and answers the name; the document afterwards.
ProjectDocument* renamed(ProjectController& controller, ProjectDocument& document, const QString& name) {
    // Renaming must be started before its dialog can appear, and waited for only after the answer.
    // Waiting first would never end, as nobody would be there to answer.
    auto renaming = controller.rename(document);
    auto* asked = Person::awaitDialog<QInputDialog>();
    // Thrown because an ASSERT cannot leave a function that returns a value.
    if (!asked) throw std::runtime_error("no name was asked for");
    EXPECT_EQ(asked->textValue(), document.title());
    Person::typeAndReturn(*asked, name);
    QCoro::waitFor(std::move(renaming));
    // Renaming closes the document and opens the package again, so callers must go on with this
    // result and not with the document they passed in. It is null unless exactly one document is
    // open.
    return controller.documents().size() == 1 ? controller.documents().front() : nullptr;
}

TEST_F(ProjectDocumentTest, RenameReopensThePackageUnderItsNewNameInTheSameFrame) {
    const Path package = harness.makePackage("Trip.tvproj");
    ProjectDocument* document = open(package);
    // Gives the package a language to carry along and a history, without which the check for
    // undo.json would have nothing to find.
    document->editor().edit("Language", [](Project& project) { project.language = "de"; });
    const QRect frame(120, 80, 1100, 760);
    document->window().setGeometry(frame);

    ProjectDocument* reopened = renamed(controller, *document, QStringLiteral("Journey"));
    ASSERT_NE(reopened, nullptr);
    const Path moved = harness.folder.path() / "Journey.tvproj";
    EXPECT_EQ(reopened->package(), moved);
    EXPECT_FALSE(Files::exists(package));
    EXPECT_EQ(ProjectPackage::read(moved).language, "de");
    // Closed as any close: the history is in the package that moved.
    EXPECT_TRUE(Files::exists(moved / "undo.json"));
    EXPECT_EQ(reopened->window().geometry(), frame);
    // The new path takes the place of the old one among the recents; the old one would lead
    // nowhere.
    EXPECT_EQ(controller.recents(), std::vector<Path>{moved});
    EXPECT_TRUE(harness.errors.empty());
}

TEST_F(ProjectDocumentTest, EachPackageOpensInTheFrameItsWindowHadWhenTheApplicationQuit) {
    // Two packages with different frames, so that one frame shared by all windows could not pass.
    const std::pair<Path, QRect> frames[] = {{harness.makePackage("Trip.tvproj"), QRect(120, 80, 1100, 760)},
                                             {harness.makePackage("Home.tvproj"), QRect(300, 140, 1200, 720)}};
    for (const auto& [package, frame] : frames) open(package)->window().setGeometry(frame);
    // Closes both windows as quitting does, so the frames found on reopening must have been kept
    // outside the windows.
    controller.closeAll();
    for (const auto& [package, frame] : frames) EXPECT_EQ(open(package)->window().geometry(), frame);
}

TEST_F(ProjectDocumentTest, RenamingOntoATakenNameLeavesThePackageWhereItWasAndSaysWhy) {
    const Path package = harness.makePackage("Trip.tvproj");
    harness.makePackage("Taken.tvproj");
    // The package is closed for the move, so when the move fails it has to be opened again at its
    // old path. The check on project.json shows that it is still whole.
    ProjectDocument* reopened = renamed(controller, *open(package), QStringLiteral("Taken"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->package(), package);
    EXPECT_TRUE(Files::exists(package / "project.json"));
    ASSERT_EQ(harness.errors.size(), 1u);
    EXPECT_TRUE(harness.errors.front().contains("“Taken.tvproj” already exists")) << harness.errors.front().toStdString();
}

// Runs File > Move To… on the document and answers the folder.
void moved(ProjectController& controller, ProjectDocument& document, const Path& folder) {
    // The same order as in renamed: start, answer the dialog, then wait.
    auto moving = controller.moveTo(document);
    auto* asked = Person::awaitDialog<QFileDialog>();
    if (!asked) throw std::runtime_error("no folder was asked for");
    Person::answer(*asked, QString::fromStdString(folder.string()));
    QCoro::waitFor(std::move(moving));
}

TEST_F(ProjectDocumentTest, MoveToCopiesThePackageIntoTheFolderChosenAndRemovesTheOld) {
    const Path package = harness.makePackage("Trip.tvproj");
    const Path elsewhere = harness.folder.path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    ProjectDocument* document = open(package);
    // The edit comes just before the move, so "fr" in the new place shows that the latest change
    // went along.
    document->editor().edit("Language", [](Project& project) { project.language = "fr"; });
    moved(controller, *document, elsewhere);

    ASSERT_EQ(controller.documents().size(), 1u);
    EXPECT_EQ(controller.documents().front()->package(), elsewhere / "Trip.tvproj");
    EXPECT_EQ(ProjectPackage::read(elsewhere / "Trip.tvproj").language, "fr");
    EXPECT_FALSE(Files::exists(package));
    EXPECT_TRUE(harness.errors.empty());
}

TEST_F(ProjectDocumentTest, MovingIntoAProjectIsRefusedAndTheWindowStays) {
    const Path package = harness.makePackage("Trip.tvproj");
    const Path other = harness.makePackage("Other.tvproj");
    ProjectDocument* document = open(package);
    // Both another project and the package itself are refused as targets, since either would put
    // one package inside another.
    for (const Path& into : {other, package}) {
        // Cleared so that the count below covers this round alone.
        harness.errors.clear();
        moved(controller, *document, into);
        ASSERT_EQ(harness.errors.size(), 1u);
        EXPECT_EQ(harness.errors.front(), "“Trip” cannot be moved into a project.");
        // The very same document is still open, unlike after a rename. The second round relies on
        // that when it uses the pointer again.
        ASSERT_EQ(controller.documents(), std::vector<ProjectDocument*>{document});
        EXPECT_TRUE(Files::exists(package / "project.json"));
    }
}

TEST(Trash, MakesTheTrashFoldersFirst) {
    TemporaryFolder folder;
    // The data folder does not exist yet, so the move has to make Trash/files and Trash/info
    // itself before it can put anything there.
    ScopedEnvironment data("XDG_DATA_HOME", (folder.path() / "data").string());
    const Path item = folder.path() / "old.tvproj";
    Files::makeFolders(item);
    Trash::move(item);
    EXPECT_FALSE(Files::exists(item));
    EXPECT_TRUE(Files::exists(folder.path() / "data" / "Trash" / "files" / "old.tvproj"));
    // The trash keeps a record beside each item, named after it with ".trashinfo" added; desktops
    // read it to restore the item.
    EXPECT_TRUE(Files::exists(folder.path() / "data" / "Trash" / "info" / "old.tvproj.trashinfo"));
}

}  // namespace
}  // namespace tarvi
