/*
 * Tests the project window as it stands on screen: zoom limits, the sizes, folding and toggling of
 * its panes, keyboard focus, toasts and the sheets shown over it. The fixture builds and shows a
 * window for each test; changes go in through the editor or the window's own actions, and the
 * results are read from the widgets. Layout and the deletion of closed sheets come through Qt's
 * event queue, so tests work it off by hand before they measure or look for a sheet that should be
 * gone. Time is the harness's clock, moved forward by the test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include "app/Support/EditorHarness.h"
#include "app/Support/GiveKeys.h"
#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Controls/PaneHeader.h"
#include "app/Window/Controls/SheetPlace.h"
#include "app/Window/Library/PlaybookEditor.h"
#include "app/Window/ProjectWindowController.h"
#include "app/Window/Timeline/ToastTimer.h"

namespace tarvi {
namespace {

class ProjectWindowControllerTest : public ::testing::Test {
protected:
    EditorHarness harness;
    Editor& editor = *harness.editor;
    // Built by makeWindow, which uses the harness and the editor, so it has to be declared after
    // both.
    std::unique_ptr<ProjectWindowController> window = makeWindow();

    std::unique_ptr<ProjectWindowController> makeWindow() {
        auto made = std::make_unique<ProjectWindowController>(editor, harness.clock, harness.preferences);
        made->show();
        return made;
    }
    // Panes are named by splitter and position: in "Panes", 0 is the sidebar, 1 the middle and 2
    // the inspector.
    QWidget* pane(const QString& split, int index) const { return window->split(split)->widget(index); }
};

TEST_F(ProjectWindowControllerTest, ZoomStaysBetweenOneAndForty) {
    // The values fit a step by the factor 1.5 held between 1 and 40: 2 × 1.5 = 3 and 3 / 1.5 = 2,
    // while 30 × 1.5 = 45 is cut to 40 and 1.2 / 1.5 = 0.8 is raised to 1. Fitting goes straight
    // to 1.
    const struct {
        double from;
        void (ProjectWindowController::*action)();
        double to;
    } cases[] = {
        {30, &ProjectWindowController::zoomIn, 40},   {40, &ProjectWindowController::zoomIn, 40},
        {2, &ProjectWindowController::zoomIn, 3},     {1.2, &ProjectWindowController::zoomOut, 1},
        {1, &ProjectWindowController::zoomOut, 1},    {3, &ProjectWindowController::zoomOut, 2},
        {25, &ProjectWindowController::zoomToFit, 1},
    };
    for (const auto& each : cases) {
        editor.setZoom(each.from);
        ((*window).*each.action)();
        EXPECT_DOUBLE_EQ(editor.zoom(), each.to) << each.from;
    }
}

TEST_F(ProjectWindowControllerTest, TheFrameHasItsSizesAndMinimums) {
    EXPECT_EQ(window->size(), ProjectWindowController::kSize);
    EXPECT_EQ(window->minimumSize(), ProjectWindowController::kMinimumSize);
    for (const char* name : {"Timeline", "Panes", "Viewers", "Browser"}) EXPECT_NE(window->split(name), nullptr) << name;
    EXPECT_EQ(pane("Panes", 0)->minimumWidth(), 180);
    EXPECT_EQ(pane("Panes", 0)->maximumWidth(), 320);
    EXPECT_EQ(pane("Panes", 2)->minimumWidth(), 300);
    EXPECT_EQ(pane("Timeline", 1)->minimumHeight(), 240);
    EXPECT_NE(pane("Panes", 0)->findChild<PaneHeader*>(), nullptr);
}

TEST_F(ProjectWindowControllerTest, PaneTogglesFlipOnlyTheirOwnPane) {
    window->toggleSidebarPane();
    EXPECT_FALSE(pane("Panes", 0)->isVisible());
    EXPECT_TRUE(pane("Panes", 2)->isVisible());
    window->toggleInspector();
    EXPECT_FALSE(pane("Panes", 2)->isVisible());
    // Bringing the sidebar back must leave the middle pane its 640 points, with the inspector
    // still hidden.
    window->toggleSidebarPane();
    EXPECT_TRUE(pane("Panes", 0)->isVisible());
    EXPECT_GE(pane("Panes", 1)->width(), 640);
}

TEST_F(ProjectWindowControllerTest, AtItsNarrowestASidePaneFoldsSoThatTheOthersHoldTheirMinimums) {
    // Folding and layout follow the resize through events, so these are handled before anything is
    // measured.
    const auto resize = [&](QSize size) {
        window->resize(size);
        QApplication::processEvents();
    };
    // Every pane shown lies whole inside the window, at least as wide as its minimum.
    const auto whole = [&](const char* when) {
        for (int index = 0; index < 3; ++index) {
            const QWidget* shown = pane("Panes", index);
            // A folded pane has no current geometry to check.
            if (!shown->isVisible()) continue;
            EXPECT_GE(shown->width(), shown->minimumWidth()) << when << " pane " << index;
            EXPECT_GE(shown->mapTo(window.get(), QPoint()).x(), 0) << when << " pane " << index;
            EXPECT_LE(shown->mapTo(window.get(), QPoint(shown->width(), 0)).x(), window->width()) << when << " pane " << index;
        }
    };
    // When the panes do not all fit, the inspector is the first to give way.
    resize(ProjectWindowController::kMinimumSize);
    EXPECT_FALSE(pane("Panes", 2)->isVisible());
    EXPECT_TRUE(pane("Panes", 0)->isVisible());
    whole("narrow");

    // The inspector asked for: it stays, the sidebar folds instead.
    window->toggleInspector();
    QApplication::processEvents();
    EXPECT_TRUE(pane("Panes", 2)->isVisible());
    EXPECT_FALSE(pane("Panes", 0)->isVisible());
    whole("inspector asked for");

    // With enough width a pane that was folded for lack of room comes back by itself, whichever
    // side it was.
    resize(ProjectWindowController::kSize);
    EXPECT_TRUE(pane("Panes", 0)->isVisible());
    EXPECT_TRUE(pane("Panes", 2)->isVisible());
    whole("wide");

    // A pane a person hid does not come back with the width.
    window->toggleSidebarPane();
    resize(ProjectWindowController::kMinimumSize);
    resize(ProjectWindowController::kSize);
    EXPECT_FALSE(pane("Panes", 0)->isVisible());
    EXPECT_TRUE(pane("Panes", 2)->isVisible());
}

TEST_F(ProjectWindowControllerTest, TheToolkitPageFoldsTheSourceViewerAway) {
    editor.setSidebar(SidebarPick::of(SidebarPick::Kind::toolkit));
    EXPECT_FALSE(pane("Browser", 0)->isVisible());
    editor.setSidebar(SidebarPick::of(SidebarPick::Kind::clips));
    EXPECT_TRUE(pane("Browser", 0)->isVisible());
}

TEST_F(ProjectWindowControllerTest, DividerPositionsAreSharedByLaterWindows) {
    QSplitter* panes = window->split("Panes");
    // The three sizes keep their sum: what the sidebar gains or loses to reach 300, the middle
    // pane gives or takes. With another sum the splitter would share out the difference and the
    // sidebar might not end at 300, which lies within its limits of 180 and 320.
    panes->setSizes({300, panes->sizes()[1] + panes->sizes()[0] - 300, panes->sizes()[2]});
    // setSizes does not send this signal, which Qt keeps for a divider moved by hand, so the test
    // sends it to stand for a drag.
    emit panes->splitterMoved(300, 1);
    auto second = makeWindow();
    EXPECT_EQ(second->split("Panes")->sizes()[0], 300);
}

TEST_F(ProjectWindowControllerTest, ClickingElsewhereEndsTextEditing) {
    auto* field = new QLineEdit(pane("Panes", 2));
    field->show();
    // A field can have the focus only in the active window, so the window is given the keys first.
    giveKeysTo(*window);
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    // A click into the field itself must not end the editing; only one elsewhere does.
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_TRUE(field->hasFocus());
    QTest::mouseClick(pane("Timeline", 1), Qt::LeftButton);
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(ProjectWindowControllerTest, AToastShowsInTheTimelineForAMoment) {
    editor.setToast(QStringLiteral("Undid Rename"));
    auto* toast = window->findChild<ElidedLabel*>("Toast");
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->text(), "Undid Rename");
    // A short text is shown for the shortest time, so this advance is enough to end it. The toast
    // has to go from the editor too, not just from sight.
    harness.clock.advance(ToastTimer::shortest);
    EXPECT_FALSE(toast->isVisible());
    EXPECT_EQ(editor.toast(), std::nullopt);
}

TEST_F(ProjectWindowControllerTest, EachSheetIsShownOverTheWindowAndClosesItself) {
    // Finds the sheet by being visible, as one that was closed may still be a child until it is
    // deleted.
    const auto shown = [&]() -> QDialog* {
        for (auto* dialog : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
            if (dialog->isVisible()) return dialog;
        return nullptr;
    };
    const struct {
        EditorSheet sheet;
        const char* type;
    } cases[] = {{EditorSheets::AddFiles{{harness.folder.path()}}, "tarvi::AddFilesSheet"},
                 {EditorSheets::AddStream{}, "tarvi::AddStreamSheet"},
                 {EditorSheets::NewVideo{}, "tarvi::NewVideoSheet"},
                 {EditorSheets::Export{}, "tarvi::ExportSheet"}};
    for (const auto& each : cases) {
        editor.present(each.sheet);
        // A QPointer turns null when its dialog is destroyed, so the last check of the round
        // proves the deletion and not merely the closing.
        QPointer<QDialog> dialog = shown();
        ASSERT_NE(dialog, nullptr) << each.type;
        EXPECT_STREQ(dialog->metaObject()->className(), each.type);
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Deferred deletions otherwise wait for control to return to an event loop, which does not
        // happen inside the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialog, nullptr) << each.type;
    }
    // With no video open there is nothing to export, so the request must bring up no sheet.
    editor.setOpenVideo(std::nullopt);
    editor.present(EditorSheets::Export{});
    EXPECT_EQ(shown(), nullptr);
}

// A long name (a playbook's, a video's) stands in a sheet's heading, and must not push the sheet
// past its window or its buttons off a laptop's screen: the heading is cut short instead, the
// whole of it in its tooltip.
TEST_F(ProjectWindowControllerTest, ALongNameInASheetsHeadingKeepsTheSheetAndItsButtonsOnALaptopScreen) {
    const QRect laptop(0, 0, 1366, 768);
    // Lifts the window's own minimum, so that it can take exactly the laptop's size.
    window->setMinimumSize(0, 0);
    window->resize(laptop.size());
    QString name;
    while (name.size() < 200) name += QStringLiteral("a rather long name ");
    // The piece added is 19 characters long, so the loop stops at 11 × 19 = 209 and this cuts the
    // name to exactly 200.
    name.truncate(200);
    editor.edit("Rename", [&name](Project& project) { project.videos[0].title = name.toStdString(); });
    Playbook named = PlaybookEditor::blank();
    named.name = name.toStdString();
    const struct {
        EditorSheet sheet;
        QString heading;
    } cases[] = {{EditorSheets::Playbook{Book{.playbook = named}}, QStringLiteral("Edit “%1”").arg(name)},
                 {EditorSheets::Export{}, QStringLiteral("Export “%1”").arg(name)}};
    for (const auto& each : cases) {
        // The first six characters, "Edit “" or "Export", are enough to tell the two sheets apart
        // in a failure message.
        const std::string what = each.heading.left(6).toStdString();
        editor.present(each.sheet);
        QPointer<QDialog> dialog;
        for (auto* child : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) dialog = child;
        ASSERT_NE(dialog, nullptr) << what;
        QApplication::processEvents();
        // A window manager gives a sheet the size it asks for, wherever the screen ends.
        EXPECT_LE(dialog->width(), window->width()) << what;
        EXPECT_LE(dialog->sizeHint().width(), window->width()) << what;

        // Standing where it stands over a window that fills the screen.
        const QPoint origin = SheetPlace::origin(laptop, dialog->frameGeometry().size(), laptop);
        const auto buttons = dialog->findChildren<QPushButton*>();
        EXPECT_GE(buttons.size(), 2) << what;
        for (const QPushButton* button : buttons) {
            // Hidden buttons are skipped, since nobody could reach them and their place says
            // nothing.
            if (!button->isVisible()) continue;
            // The button's place within the sheet is added to the sheet's origin on the laptop's
            // screen, and the whole rectangle must fit, not just a corner.
            EXPECT_TRUE(laptop.contains(QRect(origin + button->mapTo(dialog, QPoint(0, 0)), button->size())))
                << what << " " << button->text().toStdString();
        }

        const auto* heading = dialog->findChild<ElidedLabel*>();
        ASSERT_NE(heading, nullptr) << what;
        // text() keeps the full heading while shownText() is what fits; comparing both shows that
        // the shortening touches only the display.
        EXPECT_EQ(heading->text(), each.heading) << what;
        EXPECT_TRUE(heading->shownText().endsWith(u'…')) << what;
        EXPECT_LE(heading->x() + heading->width(), dialog->width()) << what;
        // Clears a tooltip left by the round before, which could otherwise pass for this one's.
        QToolTip::hideText();
        // Sent by hand in place of a mouse resting on the heading.
        QHelpEvent rest(QEvent::ToolTip, QPoint(4, 4), heading->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(const_cast<ElidedLabel*>(heading), &rest);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), each.heading) << what;

        // The sheet has to be gone before the next round, which picks its dialog by taking a
        // visible child of the window.
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
}  // namespace tarvi
