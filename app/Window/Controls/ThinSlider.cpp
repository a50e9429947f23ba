/*
 * Turns pointer places and key presses into values written through a binding, and paints the knob
 * from the value read back, so no copy of it is kept here. A left press or a drag goes through
 * change(), which opens the edit on its first call; release and hiding go through end(), which
 * closes it. The flag dragging_ pairs the two. Keys go past both and wrap each write in an edit of
 * their own.
 */
#include "app/Window/Controls/ThinSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "app/Window/Controls/FocusedKeys.h"
#include "app/Window/Theme.h"

namespace tarvi {
namespace {

constexpr int sliderHeight = 16;
constexpr double knob = 10;
constexpr double track = 2;
constexpr double shadowOpacity = 0.4;
// How many presses of an arrow cross the whole range.
constexpr double keySteps = 20;

}  // namespace

ThinSlider::ThinSlider(Binding<double> value, ClosedRange range, std::function<void(bool)> editing, QWidget* parent)
    : QWidget(parent), value_(std::move(value)), range_(range), editing_(std::move(editing)) {
    setFixedHeight(sliderHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    FocusedKeys::slides(*this);
}

double ThinSlider::knobCentre() const {
    const double usable = width() - knob;
    // The knob's whole width stays inside the slider: at width 110 and range 0 to 1, a value of
    // 0.25 puts the centre at 100 * 0.25 + 5 = 30. The floor of 0.0001 keeps a range without
    // extent from dividing by zero.
    const double fraction = (range_.clamped(value_.get()) - range_.lower) / std::max(range_.upper - range_.lower, 0.0001);
    return usable * fraction + knob / 2;
}

void ThinSlider::setRange(ClosedRange range) {
    range_ = range;
    update();
}

QSize ThinSlider::sizeHint() const { return {110, sliderHeight}; }

void ThinSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double middle = sliderHeight / 2.0;
    const double centre = knobCentre();
    painter.setBrush(Theme::raised());
    painter.drawRoundedRect(QRectF(0, middle - track / 2, width(), track), track / 2, track / 2);
    painter.setBrush(Theme::accent());
    painter.drawRoundedRect(QRectF(0, middle - track / 2, centre, track), track / 2, track / 2);
    const QRectF knobRect(centre - knob / 2, middle - knob / 2, knob, knob);
    // A soft 1-pixel shadow half a pixel below the knob.
    painter.setBrush(QColor(0, 0, 0, static_cast<int>(255 * shadowOpacity / 2)));
    painter.drawEllipse(knobRect.adjusted(-1, -0.5, 1, 1.5));
    painter.setBrush(QColor(0, 0, 0, static_cast<int>(255 * shadowOpacity)));
    painter.drawEllipse(knobRect.translated(0, 0.5));
    painter.setBrush(Theme::text());
    painter.drawEllipse(knobRect);
}

void ThinSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    change(event->position().x());
}

void ThinSlider::mouseMoveEvent(QMouseEvent* event) {
    // Moves with another button held arrive here too; only a left press has set the flag.
    if (dragging_) change(event->position().x());
}

void ThinSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) end();
}

void ThinSlider::hideEvent(QHideEvent* event) {
    // A drag broken off (the pane hidden under the pointer) still ends the edit.
    end();
    QWidget::hideEvent(event);
}

void ThinSlider::keyPressEvent(QKeyEvent* event) {
    const double step = (range_.upper - range_.lower) / keySteps;
    const double now = range_.clamped(value_.get());
    double to = now;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: to = now - step; break;
    case Qt::Key_Right:
    case Qt::Key_Up: to = now + step; break;
    case Qt::Key_Home: to = range_.lower; break;
    case Qt::Key_End: to = range_.upper; break;
    default: QWidget::keyPressEvent(event); return;
    }
    to = range_.clamped(to);
    // At an end of the range the key changes nothing, so no empty edit is reported.
    if (to == now) return;
    if (editing_) editing_(true);
    value_.set(to);
    if (editing_) editing_(false);
    update();
}

void ThinSlider::change(double x) {
    if (!dragging_) {
        dragging_ = true;
        if (editing_) editing_(true);
    }
    const double usable = width() - knob;
    const double offset = x - knob / 2;
    // The inverse of knobCentre(): x = 30 at width 110 gives 25 / 100 = 0.25. With less than a
    // pixel of travel the division is left out, and the clamp still holds the result within 0 to
    // 1.
    const double fraction = std::clamp(usable >= 1 ? offset / usable : offset, 0.0, 1.0);
    value_.set(range_.clamped(range_.lower + fraction * (range_.upper - range_.lower)));
    update();
}

void ThinSlider::end() {
    // Hiding calls this without a drag as well; the editing view must not hear an end without a
    // start.
    if (!dragging_) return;
    // Cleared before the call, so a view that hides the slider in answer does not end the edit
    // twice.
    dragging_ = false;
    if (editing_) editing_(false);
}

}  // namespace tarvi

