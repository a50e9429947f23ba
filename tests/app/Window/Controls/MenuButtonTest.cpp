/*
 * Measures, from pixels, that a menu button at its own preferred size leaves a gap between title
 * and arrow and keeps the arrow inside itself. The cases vary the icon and the raised style.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include "app/Window/Controls/MenuButton.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"
#include "tests/app/Window/Controls/MenuArrow.h"

namespace tarvi {
namespace {

TEST(MenuButton, TheArrowHasRoomOfItsOwnBesideTheTitle) {
    const struct {
        const char* title;
        bool icon;
        bool raised;
    } cases[] = {{"Transcribe", false, false}, {"Put In", true, true}, {"16:9", false, true}};
    for (const auto& each : cases) {
        MenuButton button;
        QMenu menu;
        menu.addAction(QStringLiteral("On This Computer"));
        button.setMenu(&menu);
        button.setAutoRaise(each.raised);
        if (each.icon) {
            button.setIcon(SymbolIcons::icon(u"plus", 12, Theme::text()));
            button.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        button.setText(QString::fromUtf8(each.title));
        button.resize(button.sizeHint());
        const MenuArrow drawn = MenuArrow::of(button);
        // An empty box means that taking the title away changed no pixel, and the gap below would
        // then measure nothing.
        ASSERT_FALSE(drawn.title.isEmpty()) << each.title;
        ASSERT_FALSE(drawn.arrow.isEmpty()) << each.title;
        // The right edge of a QRect is its last pixel: a title ending at 50 and an arrow starting
        // at 54 pass with 4, with three pixels clear between.
        EXPECT_GE(drawn.arrow.left() - drawn.title.right(), MenuArrow::clearance) << each.title;
        EXPECT_TRUE(button.rect().contains(drawn.arrow)) << each.title;
    }
}

}  // namespace
}  // namespace tarvi
