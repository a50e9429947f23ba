#pragma once

#include <QWidget>

#include <functional>

#include "app/Window/Controls/Binding.h"
#include "app/Window/Controls/ClosedRange.h"

namespace tarvi {

// A 16-pixel-high hairline slider with a round knob, as wide as its container makes it. A press
// sets the value under the pointer at once and a drag follows it; the value is continuous. The
// using view hears `editing(true)` before the first write of a drag and `editing(false)` after the
// last, once each, also when the drag is broken off. Tab reaches it (a click leaves the keys where
// they were); then the arrows move it by a twentieth of its range and Home and End to its ends,
// each press an edit of its own.
class ThinSlider : public QWidget {
    Q_OBJECT
public:
    ThinSlider(Binding<double> value, ClosedRange range, std::function<void(bool)> editing = {}, QWidget* parent = nullptr);

    // The knob's centre for the present value, in the slider's coordinates.
    double knobCentre() const;
    void setRange(ClosedRange range);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void change(double x);
    void end();

    Binding<double> value_;
    ClosedRange range_;
    std::function<void(bool)> editing_;
    bool dragging_ = false;
};

}  // namespace tarvi
