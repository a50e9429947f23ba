/*
 * Drives the settings window with synthetic clicks and key presses and checks which pane it shows,
 * its size, title and focus, and when it stops waiting for a key. The tests build their own
 * SettingsTabs over the fixture's services, except the last, which goes through SettingsWindow and
 * its one shared window. Waiting for a key is read from SettingsWindow::recording(), which takes
 * no window and so tells of the whole process. Key presses go mostly to
 * QApplication::focusWidget(), which is why some tests start with showActive.
 */
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "app/Settings/KeysPane.h"
#include "app/Settings/SettingsFixture.h"
#include "app/Settings/SettingsTabs.h"
#include "app/Settings/SettingsWindow.h"
#include "app/Support/GiveKeys.h"

namespace tarvi {
namespace {

using Tab = SettingsTabs::Tab;

class SettingsTabsTest : public SettingsFixture {};

// Starts waiting for a key in the window's Keys pane.
void recordIn(SettingsTabs& window) {
    window.select(Tab::keys);
    QPushButton* first = nullptr;
    // The loop goes on after a match, so where several buttons read Space the last one found is
    // clicked.
    for (QPushButton* button : window.pane(Tab::keys)->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Space")) first = button;
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_TRUE(SettingsWindow::recording());
}

TEST_F(SettingsTabsTest, EachTabSizesAndNamesTheWindow) {
    SettingsTabs window(services());
    window.show();
    EXPECT_EQ(window.tab(), Tab::general);
    // What the window adds to its content, measured once on the General pane. Each tab is then
    // held to that same extra height: Keys, with 560 of content, must make the window 560 + bar
    // tall.
    const int bar = window.height() - window.contentSize().height();
    for (const auto& [tab, size, title] : std::vector<std::tuple<Tab, QSize, QString>>{
             {Tab::general, {520, 480}, "General"},
             {Tab::keys, {520, 560}, "Keys"},
             {Tab::editor, {520, 300}, "Editor"},
             {Tab::ai, {520, 400}, "AI"},
             {Tab::mcp, {520, 560}, "MCP"}}) {
        SCOPED_TRACE(title.toStdString());
        QTest::mouseClick(window.button(tab), Qt::LeftButton);
        EXPECT_EQ(window.tab(), tab);
        EXPECT_EQ(window.contentSize(), size);
        EXPECT_EQ(window.size(), QSize(size.width(), size.height() + bar));
        // Fixed: the window cannot be dragged to another size.
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        EXPECT_EQ(window.windowTitle(), title);
        EXPECT_TRUE(window.button(tab)->isChecked());
    }
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(SettingsTabsTest, ATallerPaneKeepsTheWindowWholeOnItsScreen) {
    SettingsTabs window(services());
    window.show();
    // QRect::bottom() is the last row inside, top + height - 1, hence the + 1 in the move below:
    // with free rows 0 to 999 and a frame 500 tall, the frame goes to 500 and ends at 999.
    const QRect free = window.screen()->availableGeometry();
    // Placed for the General pane, low on the screen: the Keys pane grows it downwards.
    window.move(free.left(), free.bottom() + 1 - window.frameGeometry().height());
    // Going from General to Keys adds 80 to the content's height (480 to 560), which would run
    // past the bottom edge unless the window moves up.
    QTest::mouseClick(window.button(Tab::keys), Qt::LeftButton);
    const QRect frame = window.frameGeometry();
    ASSERT_LE(frame.height(), free.height()) << "the screen is too small for the test";
    EXPECT_TRUE(free.contains(frame)) << "the window reaches " << frame.bottom() << ", past " << free.bottom();
}

TEST_F(SettingsTabsTest, AnotherTabOrClosingEndsWaitingForAKey) {
    SettingsTabs window(services());
    window.show();
    recordIn(window);
    QTest::mouseClick(window.button(Tab::editor), Qt::LeftButton);
    EXPECT_FALSE(SettingsWindow::recording());
    // The pane keeps its own record of what it waits for, which must be cleared along with the
    // shared flag.
    EXPECT_EQ(static_cast<KeysPane*>(window.pane(Tab::keys))->waiting(), std::nullopt);

    recordIn(window);
    window.close();
    EXPECT_FALSE(SettingsWindow::recording());
}

TEST_F(SettingsTabsTest, ClosingHidesTheWindowWithItsTabAndPanesAsTheyWere) {
    SettingsTabs window(services());
    window.show();
    recordIn(window);
    // The command that showed Space takes L, and the one that had L gets Space in exchange. The
    // message about it then serves as the mark that the pane kept its state over closing.
    QTest::keyClick(&window, Qt::Key_L);
    const QString said = QStringLiteral("L was Play Forward, Faster Each Press; that now has Space.");
    ASSERT_TRUE(shows(*window.pane(Tab::keys), said));
    window.close();
    EXPECT_FALSE(window.isVisible());
    window.show();
    EXPECT_EQ(window.tab(), Tab::keys);
    EXPECT_EQ(window.windowTitle(), "Keys");
    EXPECT_TRUE(shows(*window.pane(Tab::keys), said));
}

// The window shown with the keys, as a person sees it opened.
void showActive(SettingsTabs& window) {
    window.show();
    giveKeysTo(window);
}

TEST_F(SettingsTabsTest, TheBarIsOneTabStopWhoseArrowsWalkAndSpaceOrReturnOpens) {
    SettingsTabs window(services());
    showActive(window);
    ASSERT_EQ(QApplication::focusWidget(), window.button(Tab::general)) << "the bar takes the keys first";
    // Tab leaves the bar for the pane's controls, Shift+Tab comes back to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(window.pane(Tab::general)->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), window.button(Tab::general));

    // The arrows move the focus only, stopping at the ends; Return or Space opens the pane.
    const std::tuple<Qt::Key, Tab, Tab> steps[] = {
        {Qt::Key_Left, Tab::general, Tab::general}, {Qt::Key_Right, Tab::editor, Tab::general},
        {Qt::Key_Return, Tab::editor, Tab::editor}, {Qt::Key_Down, Tab::ai, Tab::editor},
        {Qt::Key_Right, Tab::mcp, Tab::editor},     {Qt::Key_Right, Tab::keys, Tab::editor},
        {Qt::Key_Right, Tab::keys, Tab::editor},    {Qt::Key_Space, Tab::keys, Tab::keys},
        {Qt::Key_Up, Tab::mcp, Tab::keys},          {Qt::Key_Enter, Tab::mcp, Tab::mcp}};
    // Each step starts where the one before left the focus, so their order matters. Right on
    // General focuses Editor while General stays shown, and Return then shows Editor. Down and Up
    // act as Right and Left, and the bar's order is General, Editor, AI, MCP, Keys, so a second
    // Right on Keys stays put.
    for (const auto& [pressed, focused, shown] : steps) {
        QTest::keyClick(QApplication::focusWidget(), pressed);
        EXPECT_EQ(QApplication::focusWidget(), window.button(focused)) << QKeySequence(pressed).toString().toStdString();
        EXPECT_EQ(window.tab(), shown) << QKeySequence(pressed).toString().toStdString();
    }
    EXPECT_EQ(window.windowTitle(), "MCP");
    // Still one stop: from the pane, Shift+Tab lands on the button last walked to.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), window.button(Tab::mcp));
}

TEST_F(SettingsTabsTest, CtrlPageDownAndCtrlTabOpenTheNextPaneRoundTheEnds) {
    SettingsTabs window(services());
    showActive(window);
    // Starting on General, Page Up goes round to Keys and Page Down back to General; the rest walk
    // on to Editor and AI, back to Editor and on to AI again.
    const std::tuple<Qt::Key, Qt::KeyboardModifiers, Tab> steps[] = {
        {Qt::Key_PageUp, Qt::ControlModifier, Tab::keys},
        {Qt::Key_PageDown, Qt::ControlModifier, Tab::general},
        {Qt::Key_Tab, Qt::ControlModifier, Tab::editor},
        {Qt::Key_Tab, Qt::ControlModifier, Tab::ai},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, Tab::editor},
        {Qt::Key_PageDown, Qt::ControlModifier, Tab::ai}};
    for (const auto& [pressed, modifiers, shown] : steps) {
        // Wherever the focus is: in a pane's control too.
        QTest::keyClick(QApplication::focusWidget(), pressed, modifiers);
        EXPECT_EQ(window.tab(), shown) << QKeySequence(pressed | modifiers).toString().toStdString();
        // Moves the focus on before the next step, so that the shortcuts are not all sent from the
        // same widget.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(window.windowTitle(), "AI");
}

TEST_F(SettingsTabsTest, EscapeClosesTheWindowUnlessAKeyIsAwaited) {
    SettingsTabs window(services());
    showActive(window);
    recordIn(window);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The first Escape ends the waiting and nothing more; the second, with no key awaited, closes
    // the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(SettingsWindow::recording());
    ASSERT_TRUE(window.isVisible()) << "Escape while a key was awaited closed the window";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SettingsTabsTest, ShowMakesOneWindowAndBringsItBack) {
    // The window is made over the application's own services, which this test only reads: no
    // key to look up, the private home for Claude Desktop's config.
    const ScopedEnvironment emptyKey("OPENROUTER_API_KEY", "");
    // No earlier test in the process may leave the shared window behind, or this one would not see
    // it being made.
    ASSERT_EQ(SettingsWindow::window(), nullptr);
    SettingsWindow::show();
    // The pointer stays good after close(), which hides the window without deleting it. The test
    // takes it over at its end and deletes it.
    SettingsTabs* made = SettingsWindow::window();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->tab(), Tab::general);
    SettingsWindow::show();
    EXPECT_EQ(SettingsWindow::window(), made);
    EXPECT_TRUE(made->isVisible());

    QTest::mouseClick(made->button(Tab::editor), Qt::LeftButton);
    made->close();
    EXPECT_FALSE(made->isVisible());
    SettingsWindow::show();
    EXPECT_EQ(SettingsWindow::window(), made);
    EXPECT_TRUE(made->isVisible());
    EXPECT_EQ(made->tab(), Tab::editor);
    EXPECT_EQ(made->windowTitle(), "Editor");
    // Ended as quitting the application ends it.
    const std::unique_ptr<SettingsTabs> quitting(made);
}

}  // namespace
}  // namespace tarvi
