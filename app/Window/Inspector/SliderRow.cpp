#include "app/Window/Inspector/SliderRow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "app/Window/Controls/DraggedNumber.h"
#include "app/Window/Controls/ThinSlider.h"
#include "app/Window/Inspector/InspectorForm.h"

namespace tarvi {
namespace {

constexpr double kStepsPerRange = 200;
// The step of a range without width: any positive number, since every value clamps to its end.
constexpr double kEmptyRangeStep = 0.01;

}  // namespace

SliderRow::SliderRow(QString name, double value, ClosedRange range, Setter set, QWidget* parent)
    : QWidget(parent),
      name_(std::move(name)),
      value_(value),
      range_(usable(range)),
      set_(std::move(set)),
      row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    setToolTip(name_);
    // Both controls show the value being edited: a write by either redraws the other as well.
    const Binding<double> displayedValue{[this] { return displayed(); }, [this](const double& written) {
                                             shown_ = written;
                                             redraw();
                                         }};
    const auto editing = [this](bool begins) { edited(begins); };
    slider_ = new ThinSlider(displayedValue, range_, editing);
    number_ = new DraggedNumber(displayedValue, range_, step(range_), format(range_), editing);
    row_->addWidget(slider_, 1, Qt::AlignVCenter);
    row_->addWidget(number_, 0, Qt::AlignVCenter);
}

ClosedRange SliderRow::usable(ClosedRange range) {
    if (!(range.lower <= range.upper)) range.upper = range.lower;
    return range;
}

QString SliderRow::format(ClosedRange range) {
    return range.upper > 10 ? QStringLiteral("%.0f") : QStringLiteral("%.2f");
}

double SliderRow::step(ClosedRange range) {
    const double width = range.upper - range.lower;
    return std::isfinite(width) && width > 0 ? width / kStepsPerRange : kEmptyRangeStep;
}

void SliderRow::setValue(double value, std::optional<ClosedRange> range) {
    value_ = value;
    if (range && usable(*range) != range_) {
        range_ = usable(*range);
        slider_->setRange(range_);
        number_->setRange(range_, step(range_), format(range_));
    }
    redraw();
}

void SliderRow::redraw() {
    slider_->update();
    number_->update();
}

void SliderRow::edited(bool begins) {
    if (begins || !shown_) return;
    const double value = *shown_;
    shown_.reset();
    // The setter may rebuild the owner and with it this row: nothing of the row is used after.
    set_(value);
}

SliderRow* slider(QFormLayout& form, const QString& name, double value, ClosedRange range, SliderRow::Setter set) {
    auto* row = new SliderRow(name, value, range, std::move(set));
    form.addRow(secondaryText(name), row);
    return row;
}

}  // namespace tarvi
