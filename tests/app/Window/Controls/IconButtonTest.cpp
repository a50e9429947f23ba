/*
 * Checks the small symbol button and the row of tabs made of such buttons. The button is judged by
 * counting its clicks and by reading single pixels of its picture. The tabs are judged through a
 * binding to a local value: a click writes the tab's value, and each button's on state follows
 * from comparing that value with its own.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "app/Window/Controls/IconButton.h"
#include "app/Window/Controls/IconTabs.h"
#include "app/Window/Theme.h"

namespace tarvi {
namespace {

TEST(IconButton, RunsItsActionOnAClickAnywhereInItsRectangle) {
    int runs = 0;
    IconButton button(QStringLiteral("scissors"), false, QStringLiteral("Blade"), [&runs] { ++runs; });
    EXPECT_EQ(button.size(), QSize(24, 20));
    EXPECT_EQ(button.toolTip(), "Blade");
    // With a size of 24 by 20 this is just inside the corner, where nothing is painted, and the
    // next click is the centre. Both must count.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));  // a transparent corner
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(12, 10));
    EXPECT_EQ(runs, 2);
}

TEST(IconButton, OnShowsTheRaisedFieldBehindTheSymbol) {
    IconButton button(QStringLiteral("scissors"), true, QString(), {});
    // The top edge's middle lies inside the rounded field and clear of the symbol; the corner
    // lies outside the rounding and shows what is behind.
    const QImage on = button.grab().toImage();
    EXPECT_EQ(on.pixelColor(12, 0), Theme::raised());
    EXPECT_NE(on.pixelColor(0, 0), Theme::raised());
    button.setOn(false);
    const QImage off = button.grab().toImage();
    // With the field gone, the top middle shows the same background as the corner.
    EXPECT_EQ(off.pixelColor(12, 0), off.pixelColor(0, 0));
}

// The value other belongs to no tab, so the test can start with nothing selected.
enum class Page { cards, list, other };

TEST(IconTabs, EachTabIsOnExactlyWhileTheSelectionEqualsItsValue) {
    Page page = Page::other;
    int writes = 0;
    // Writes are counted apart from the value, because choosing the same tab twice leaves the page
    // unchanged.
    Binding<Page> selection{[&page] { return page; }, [&](const Page& value) {
                                page = value;
                                ++writes;
                            }};
    // Two tabs share the value list on purpose, to show that a tab is matched by its value and not
    // by its place.
    IconTabs<Page> tabs(selection, {{Page::cards, "square.grid.2x2", "Cards"},
                                    {Page::list, "list.bullet", "List"},
                                    {Page::list, "list.bullet", "List again"}});
    const auto& buttons = tabs.buttons();
    ASSERT_EQ(buttons.size(), 3u);
    for (auto* button : buttons) EXPECT_FALSE(button->on()) << "a selection no tab has";

    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(page, Page::list);
    EXPECT_FALSE(buttons[0]->on());
    EXPECT_TRUE(buttons[1]->on());
    EXPECT_TRUE(buttons[2]->on()) << "tabs of equal values are on together";

    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(writes, 2) << "the selected tab sets its value again";
    EXPECT_EQ(buttons[2]->toolTip(), "List again");

    // Changed behind the tabs' back, so they must be told to read the selection again. After a
    // click they do so by themselves.
    page = Page::cards;
    tabs.refresh();
    EXPECT_TRUE(buttons[0]->on());
    EXPECT_FALSE(buttons[1]->on());
}

}  // namespace
}  // namespace tarvi
