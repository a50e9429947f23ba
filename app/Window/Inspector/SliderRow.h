#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/Window/Controls/ClosedRange.h"

class QFormLayout;
class QHBoxLayout;

namespace tarvi {

class DraggedNumber;
class ThinSlider;

// The number row of the look inspectors: a thin slider and a draggable, typeable number side by
// side. While the user drags or types only the row's own display changes; the owner's setter runs
// once, with the last value, when the drag or typed entry ends, so an owner that commits in its
// setter makes one undo step per finished gesture and nothing is built while the knob moves.
class SliderRow : public QWidget {
    Q_OBJECT
public:
    using Setter = std::function<void(double)>;

    SliderRow(QString name, double value, ClosedRange range, Setter set, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    // The value being edited, else the owner's value.
    double displayed() const { return shown_.value_or(value_); }
    const ClosedRange& range() const { return range_; }
    // The owner's value (and range) after a project change; the row keeps its controls unless
    // the range differs.
    void setValue(double value, std::optional<ClosedRange> range = std::nullopt);

    ThinSlider& thinSlider() const { return *slider_; }
    DraggedNumber& number() const { return *number_; }

    // A range whose lower end lies above its upper end is the single value lower…lower.
    static ClosedRange usable(ClosedRange range);
    // "%.0f" when the upper end is above 10, else "%.2f".
    static QString format(ClosedRange range);
    // A two-hundredth of the range per point of drag; always positive.
    static double step(ClosedRange range);

private:
    void edited(bool begins);
    void redraw();

    QString name_;
    double value_;
    ClosedRange range_;
    Setter set_;
    std::optional<double> shown_;
    QHBoxLayout* row_;
    ThinSlider* slider_;
    DraggedNumber* number_;
};

// Adds a slider row labelled `name` to the inspector form and gives it.
SliderRow* slider(QFormLayout& form, const QString& name, double value, ClosedRange range, SliderRow::Setter set);

}  // namespace tarvi
