#include "app/Window/ThemeStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionMenuItem>
#include <QWidget>

#include "app/Window/Theme.h"

namespace tarvi {

namespace {
// Room left and right of a separator line, in pixels.
constexpr int kSeparatorInset = 6;
// The focus ring's width and the rounding of its corners, in pixels.
constexpr double kRingWidth = 2;
constexpr double kRingRadius = 3;

// Focused, once the keys have moved the focus in its window (Tab, a shortcut). Until then the
// control that has it (as the window opened, or by a click) wears no ring, as on the desktops.
bool keyboardFocus(const QStyleOption& option) {
    return option.state.testFlag(QStyle::State_HasFocus) && option.state.testFlag(QStyle::State_KeyboardFocusChange);
}

void drawRing(QPainter& painter, const QRect& frame) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::focus(), kRingWidth));
    painter.setBrush(Qt::NoBrush);
    const double inset = kRingWidth / 2;
    painter.drawRoundedRect(QRectF(frame).adjusted(inset, inset, -inset, -inset), kRingRadius, kRingRadius);
    painter.restore();
}

}  // namespace

ThemeStyle::ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (keyboardFocus(*option)) drawRing(*painter, option->rect);
}

void ThemeStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    // A button's ring goes round the whole button, not round its label as the focus frame does,
    // and the button under it is drawn as it looks unfocused: Fusion would give it the default
    // button's outline.
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        element == CE_PushButton && button && keyboardFocus(*button)) {
        QStyleOptionButton unfocused(*button);
        unfocused.state.setFlag(State_HasFocus, false);
        QProxyStyle::drawControl(element, &unfocused, painter, widget);
        drawRing(*painter, button->rect);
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

void ThemeStyle::drawFocus(QPainter& painter, const QWidget& widget, const QRect& frame) {
    QStyleOptionFocusRect option;
    option.initFrom(&widget);
    option.rect = frame;
    widget.style()->drawPrimitive(PE_FrameFocusRect, &option, &painter, &widget);
}

}  // namespace tarvi
