/*
 * Tests the project window's commands: which menu items it enables in a given state of the editor,
 * and what a command does when its input is missing or has been chosen. The window stands directly
 * over the harness's editor, without a document. harness.ui takes the place of the person: it
 * answers the file pickers and records beeps and confirmations, while toasts and running work are
 * read from the editor.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>

#include "app/Support/EditorHarness.h"
#include "app/Support/WaitFor.h"
#include "app/Window/ProjectWindowController.h"
#include "platform/system/Files.h"

namespace tarvi {
namespace {

class ProjectWindowActionsTest : public ::testing::Test {
protected:
    // The order of these members matters: the window uses the editor, which belongs to the
    // harness. Members are destroyed in reverse, so the window goes first.
    EditorHarness harness;
    Editor& editor = *harness.editor;
    ProjectWindowController window{editor, harness.clock, harness.preferences};

    // Whether the window enables the item of that action now.
    bool enables(MenuAction action) {
        QAction item;
        // The window recognises an item by its object name, which has to be the raw value of the
        // action; a bare QAction with that name is enough to ask about.
        item.setObjectName(QString::fromUtf8(rawValue(action).data()));
        item.setCheckable(true);
        return window.validateMenuItem(item);
    }
    // Direct children only, so a dialog nested inside a sheet would not be counted.
    QList<QDialog*> sheets() const { return window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly); }
};

TEST_F(ProjectWindowActionsTest, ItemsAreEnabledOnlyWithWhatTheyActOn) {
    // Keeps the job below running for as long as the test needs it.
    Gate jobEnds;
    const struct {
        const char* state;
        std::function<void()> make;
        std::vector<MenuAction> enabled;
        std::vector<MenuAction> disabled;
    } states[] = {
        {"nothing held",
         [] {},
         {MenuAction::exportVideo, MenuAction::splitAtPlayhead, MenuAction::findMissingFiles},
         {MenuAction::newVideoFromSelection, MenuAction::describeClip, MenuAction::transcribeOnThisComputer,
          MenuAction::transcribeWithScribe, MenuAction::stopWork, MenuAction::toggleFraming}},
        {"a clip held",
         [&] {
             // The harness starts with files missing, which is why findMissingFiles is enabled in
             // the first state. With none missing it is disabled, and the held clip can be
             // transcribed.
             editor.setMissing({});
             editor.hold(editor.project().clips[0].id);
         },
         {MenuAction::newVideoFromSelection, MenuAction::describeClip, MenuAction::transcribeOnThisComputer,
          MenuAction::transcribeWithScribe, MenuAction::toggleFraming},
         {MenuAction::stopWork, MenuAction::findMissingFiles}},
        {"a job running",
         [&] { editor.work().run("Job", [&](Work::Relabel, std::stop_token) -> QCoro::Task<> { co_await jobEnds.wait(); }); },
         {MenuAction::stopWork, MenuAction::describeClip},
         {MenuAction::transcribeOnThisComputer, MenuAction::transcribeWithScribe}},
        {"a video without cuts",
         [&] { editor.edit("Clear", [](Project& project) { project.videos[0].cuts.clear(); }); },
         {MenuAction::splitAtPlayhead},
         {MenuAction::exportVideo}},
        {"no video open",
         [&] { editor.setOpenVideo(std::nullopt); },
         {MenuAction::undoStep},
         {MenuAction::exportVideo, MenuAction::splitAtPlayhead}},
    };
    // The states build on one another, so their order matters. The clip held in the second is why
    // describeClip is still enabled while the job runs, and the "Clear" edit of the fourth is the
    // step that undoStep can take back in the fifth.
    for (const auto& state : states) {
        state.make();
        for (const MenuAction action : state.enabled) EXPECT_TRUE(enables(action)) << state.state << " " << rawValue(action);
        for (const MenuAction action : state.disabled)
            EXPECT_FALSE(enables(action)) << state.state << " " << rawValue(action);
    }
    // Lets the waiting job come to its end before the test leaves.
    jobEnds.open();
}

TEST_F(ProjectWindowActionsTest, TranscribingWithNothingHeldSaysWhatIsMissing) {
    // Without a clip the command tells what is missing and starts no work; describeClip likewise
    // stops before it asks for confirmation.
    window.transcribeOnThisComputer();
    EXPECT_EQ(editor.toast(), "Pick a clip in the browser first");
    EXPECT_EQ(harness.ui.beeps, 1);
    EXPECT_FALSE(editor.work().busy());
    window.describeClip();
    EXPECT_TRUE(harness.ui.confirmations.empty());
}

TEST_F(ProjectWindowActionsTest, AddFilesShowsItsSheetOnlyForChosenFiles) {
    // No answer is set yet, which stands for a picker closed without a choice.
    window.addFiles();
    EXPECT_TRUE(sheets().empty());
    harness.ui.openAnswer = {harness.folder.path() / "a.mov"};
    window.addFiles();
    ASSERT_EQ(sheets().size(), 1);
    EXPECT_EQ(sheets().front()->windowTitle(), "Add Files");
}

TEST_F(ProjectWindowActionsTest, FindingMissingFilesRelinksFromTheChosenFolder) {
    // Used only before the relinking, which changes the project; the checks at the end fetch the
    // source from the editor again.
    const Source& first = editor.project().sources[0];
    ASSERT_TRUE(editor.missing().contains(first.id));
    const Path folder = harness.folder.path() / "moved";
    std::filesystem::create_directories(folder);
    // The file is given the name the source already has, as the search in the chosen folder goes
    // by it.
    Files::writeAtomically(folder / Path(first.path).filename(), "footage");
    harness.ui.openAnswer = {folder};
    window.findMissingFiles();
    EXPECT_TRUE(waitFor([&] { return !editor.missing().contains(editor.project().sources[0].id); }));
    EXPECT_EQ(editor.project().sources[0].path, (folder / "footage-0.mov").string());
}

}  // namespace
}  // namespace tarvi
