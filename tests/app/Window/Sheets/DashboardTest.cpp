/*
 * Checks the window's toolbar: when its buttons are enabled, what they set off, and how the
 * project name is shown. Actions leave the toolbar by two paths, and the fixture records each in
 * its own list: callbacks handed to the dashboard go to one, and sheets requested through the
 * editor go to the other. Tests trigger the real menu entries and buttons, then compare these
 * lists or the editor's state.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLayout>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

#include "app/Support/EditorHarness.h"
#include "app/Window/Controls/IconButton.h"
#include "app/Window/Sheets/Dashboard.h"
#include "app/Window/Sheets/Leading.h"
#include "app/Window/Sheets/Name.h"
#include "app/Window/Sheets/Trailing.h"
#include "app/Window/Sheets/WindowTitle.h"

namespace tarvi {
namespace {

class DashboardTest : public ::testing::Test {
protected:
    EditorHarness harness;
    Editor& editor = *harness.editor;
    WindowTitle title;
    std::vector<std::string> ran;
    std::vector<std::size_t> asked;  // the sheets asked for, by their index
    // The callbacks write to the list declared above, and the two references below point into the
    // toolbar built from this object, so the order of these members matters.
    Dashboard dashboard{editor, title,
                        {.addFiles = [this] { ran.push_back("addFiles"); },
                         .exportVideo = [this] { ran.push_back("export"); },
                         .toggleSidebar = [this] { ran.push_back("sidebar"); },
                         .toggleInspector = [this] { ran.push_back("inspector"); }}};
    std::unique_ptr<QWidget> bar{dashboard.toolbar()};
    Leading& leading = *bar->findChild<Leading*>();
    Trailing& trailing = *bar->findChild<Trailing*>();

    DashboardTest() {
        // Keeps only which kind of sheet was asked for, not its contents.
        editor.present = [this](EditorSheet sheet) { asked.push_back(sheet.index()); };
        bar->resize(1440, Dashboard::kHeight);
        bar->show();
    }
    // Finds a menu entry by its exact text, including the single ellipsis character. The result is
    // null if the text has changed, and the tests trigger it unchecked.
    QAction* item(const QString& text) const {
        for (QAction* action : leading.addMenu().menu()->actions())
            if (action->text() == text) return action;
        return nullptr;
    }
    bool bothEnabled() const { return leading.addMediaItem().isEnabled() && trailing.exportButton().isEnabled(); }
    // Not the opposite of the check above: when just one of the two controls is enabled, both
    // checks are false, so a control that falls out of step fails either way.
    bool bothDisabled() const { return !leading.addMediaItem().isEnabled() && !trailing.exportButton().isEnabled(); }
};

// Walks through four states: an open video with cuts, no open video, a new video without cuts, and
// the same video after one cut is dropped in. An open video is not enough; it needs a cut.
TEST_F(DashboardTest, ExportAndAddingOverFollowTheOpenVideosCuts) {
    ASSERT_NE(editor.video(), nullptr);
    EXPECT_TRUE(bothEnabled());
    editor.setOpenVideo(std::nullopt);
    EXPECT_TRUE(bothDisabled());
    editor.newVideo(Video::Aspect::vertical, "Empty");
    EXPECT_TRUE(bothDisabled());
    editor.drop({Cut{.source = editor.project().sources.front().id, .start = 0, .end = 3}}, std::nullopt);
    ASSERT_EQ(editor.video()->cuts.size(), 1u);
    EXPECT_TRUE(bothEnabled());
}

// Three entries ask the editor for a sheet, while Add Files runs the window's callback. It is
// triggered last and must add nothing to the list of sheets.
TEST_F(DashboardTest, TheAddMenuAsksTheWindow) {
    QStringList entries;
    for (QAction* action : leading.addMenu().menu()->actions()) entries << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(entries, QStringList({"New Video…", "-", "Add Files…", "Add Stream…", "Add Picture or Video Over…", "-",
                                    "New Playbook…"}));
    EXPECT_EQ(leading.addMenu().toolTip(), "New video, add footage, new playbook");
    item("New Video…")->trigger();
    item("Add Stream…")->trigger();
    item("New Playbook…")->trigger();
    item("Add Files…")->trigger();
    EXPECT_EQ(asked, (std::vector<std::size_t>{EditorSheet(EditorSheets::NewVideo{}).index(),
                                                 EditorSheet(EditorSheets::AddStream{}).index(),
                                                 EditorSheet(EditorSheets::Playbook{}).index()}));
    EXPECT_EQ(ran, std::vector<std::string>{"addFiles"});
}

TEST_F(DashboardTest, CancellingThePictureOverPanelChangesNothing) {
    // An empty answer stands for a cancelled panel; the request is still recorded and can be
    // examined.
    harness.ui.openAnswer = {};
    item("Add Picture or Video Over…")->trigger();
    ASSERT_EQ(harness.ui.openRequests.size(), 1u);
    EXPECT_TRUE(harness.ui.openRequests[0].extensions.contains("png"));
    EXPECT_TRUE(harness.ui.openRequests[0].extensions.contains("mov"));
    EXPECT_FALSE(harness.ui.openRequests[0].many);
    EXPECT_TRUE(editor.history().past().empty());
}

TEST_F(DashboardTest, TheTrailingButtonsRunTheWindowsActions) {
    trailing.exportButton().click();
    // The two switches are told apart only by their order among the children, sidebar first and
    // inspector second.
    const auto switches = trailing.findChildren<IconButton*>();
    ASSERT_EQ(switches.size(), 2);
    switches[0]->click();
    switches[1]->click();
    EXPECT_EQ(ran, (std::vector<std::string>{"export", "sidebar", "inspector"}));
    EXPECT_EQ(trailing.exportButton().toolTip(), "Export the open video (Ctrl+E)");
    EXPECT_EQ(switches[0]->toolTip(), "Show or Hide the Sidebar (Meta+Ctrl+S)");
    EXPECT_EQ(switches[1]->toolTip(), "Show or Hide the Inspector (Ctrl+Alt+I)");
}

TEST_F(DashboardTest, TheNameFollowsTheTitleAndLosesItsMiddle) {
    QSignalSpy told(&title, &WindowTitle::textChanged);
    title.setText("Trip");
    title.setText("Trip");
    // Setting the same text again sends no second signal.
    EXPECT_EQ(told.count(), 1);
    Name& name = *bar->findChild<Name*>();
    EXPECT_EQ(name.text(), "Trip");
    // The 60 letters in the middle make the name too long to fit, while its start and end stay
    // recognisable in the shortened text.
    const QString longName = "The beginning of a very long project name " + QString(60, u'x') + " and its end";
    title.setText(longName);
    // Lays the toolbar out now instead of at the next event, so the width and the shortened text
    // below belong to the new name.
    bar->layout()->activate();
    EXPECT_LE(name.width(), Name::kMaximumWidth);
    const QString shown = name.shownText();
    EXPECT_TRUE(shown.startsWith("The beginning"));
    EXPECT_TRUE(shown.endsWith("its end"));
    EXPECT_TRUE(shown.contains(u'…'));
}

}  // namespace
}  // namespace tarvi
