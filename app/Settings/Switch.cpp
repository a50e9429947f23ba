/*
 * Draws a fixed-size track and knob from the checked and enabled states that QAbstractButton
 * keeps; clicks and keys are left to that base class, so no state of its own has to be kept in
 * step.
 */
#include "app/Settings/Switch.h"

#include <QPainter>

#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr QSize trackSize{32, 18};
constexpr double knobInset = 2;

}  // namespace

Switch::Switch(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(trackSize);
}

QSize Switch::sizeHint() const { return trackSize; }

void Switch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    const double radius = track.height() / 2;
    const double opacity = isEnabled() ? 1.0 : 0.45;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::faded(isChecked() ? Theme::accent() : Theme::raised().lighter(130), opacity));
    painter.drawRoundedRect(track, radius, radius);
    // The knob fills the track's height less the inset on both sides: 18 - 2 * 2 = 14. Its left
    // edge is then at 2 when off and at 32 - 2 - 14 = 16 when on.
    const double side = track.height() - 2 * knobInset;
    const double x = isChecked() ? track.right() - knobInset - side : track.left() + knobInset;
    painter.setBrush(Theme::faded(QColor(245, 245, 245), opacity));
    painter.drawEllipse(QRectF(x, track.top() + knobInset, side, side));
}

}  // namespace tarvi
