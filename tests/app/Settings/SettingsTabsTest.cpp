#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "app/Settings/KeysPane.h"
#include "app/Settings/SettingsFixture.h"
#include "app/Settings/SettingsTabs.h"
#include "app/Settings/SettingsWindow.h"

namespace tarvi {
namespace {

using Tab = SettingsTabs::Tab;

class SettingsTabsTest : public SettingsFixture {};

// Starts waiting for a key in the window's Keys pane.
void recordIn(SettingsTabs& window) {
    window.select(Tab::keys);
    QPushButton* first = nullptr;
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

TEST_F(SettingsTabsTest, AnotherTabOrClosingEndsWaitingForAKey) {
    SettingsTabs window(services());
    window.show();
    recordIn(window);
    QTest::mouseClick(window.button(Tab::editor), Qt::LeftButton);
    EXPECT_FALSE(SettingsWindow::recording());
    EXPECT_EQ(static_cast<KeysPane*>(window.pane(Tab::keys))->waiting(), std::nullopt);

    recordIn(window);
    window.close();
    EXPECT_FALSE(SettingsWindow::recording());
}

TEST_F(SettingsTabsTest, ClosingHidesTheWindowWithItsTabAndPanesAsTheyWere) {
    SettingsTabs window(services());
    window.show();
    recordIn(window);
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

TEST_F(SettingsTabsTest, ShowMakesOneWindowAndBringsItBack) {
    // The window is made over the application's own services, which this test only reads: no
    // key to look up, the private home for Claude Desktop's config.
    const ScopedEnvironment emptyKey("OPENROUTER_API_KEY", "");
    ASSERT_EQ(SettingsWindow::window(), nullptr);
    SettingsWindow::show();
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
