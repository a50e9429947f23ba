/*
 * Widens a tool button by the style's menu indicator width and paints it in three steps: the panel
 * without text or icon, the label in the narrowed rectangle, then the arrow. Both size hints, the
 * label and arrowArea() use arrowRoom(), so they must keep agreeing on it.
 */
#include "app/Window/Controls/MenuButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace tarvi {
namespace {

constexpr int kArrowSide = 7;

}  // namespace

MenuButton::MenuButton(QWidget* parent) : QToolButton(parent) { setPopupMode(QToolButton::InstantPopup); }

int MenuButton::arrowRoom() const { return style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this); }

QRect MenuButton::arrowArea() const {
    const int room = arrowRoom();
    // With a width of 100, a room of 12 and a height of 24, the arrow's square starts at x 88 and
    // y 11 - 3 = 8.
    const QRect end(width() - room, 0, room, height());
    // Leaning left: the button's frame and padding lie along its right edge.
    return QRect(end.left(), end.center().y() - kArrowSide / 2, kArrowSide, kArrowSide);
}

QSize MenuButton::sizeHint() const { return QToolButton::sizeHint() + QSize(arrowRoom(), 0); }

QSize MenuButton::minimumSizeHint() const { return QToolButton::minimumSizeHint() + QSize(arrowRoom(), 0); }

void MenuButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The style would draw its own small arrow over the title's corner.
    option.features &= ~QStyleOptionToolButton::HasMenu;

    QStyleOptionToolButton panel = option;
    panel.text.clear();
    panel.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, panel);

    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    QStyleOptionToolButton label = option;
    label.rect = rect().adjusted(frame, frame, -frame - arrowRoom(), -frame);
    painter.drawControl(QStyle::CE_ToolButtonLabel, label);

    // Without a menu the arrow is left out, but its room stays reserved.
    if (!menu()) return;
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = arrowArea();
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
}

}  // namespace tarvi
