#include "app/Window/ThemeStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include "app/Window/Theme.h"

namespace tarvi {

namespace {
// Room left and right of a separator line, in pixels.
constexpr int kSeparatorInset = 6;
}  // namespace

ThemeStyle::ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ThemeStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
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
