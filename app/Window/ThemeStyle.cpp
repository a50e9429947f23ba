#include "app/Window/ThemeStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionMenuItem>

#include "app/Window/Theme.h"

namespace tarvi {

namespace {
// Room left and right of a separator line, in pixels.
constexpr int kSeparatorInset = 6;
}  // namespace

ThemeStyle::ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element != PE_FrameFocusRect) QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ThemeStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    // A focused button is drawn as it looks unfocused: Fusion would give it the default button's
    // outline, and the ring already says where the keys are.
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        element == CE_PushButton && button && button->state.testFlag(State_HasFocus)) {
        QStyleOptionButton unfocused(*button);
        unfocused.state.setFlag(State_HasFocus, false);
        QProxyStyle::drawControl(element, &unfocused, painter, widget);
        return;
    }
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item || item->menuItemType != QStyleOptionMenuItem::Separator ||
        !item->text.isEmpty()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect& room = item->rect;
    const int y = room.center().y();
    painter->save();
    painter->setPen(QPen(Theme::faded(Theme::text(), 0.16), 1));
    painter->drawLine(room.left() + kSeparatorInset, y, room.right() - kSeparatorInset, y);
    painter->restore();
}

}  // namespace tarvi
