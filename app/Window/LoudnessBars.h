#pragma once

#include <QRectF>

#include <functional>

class QPainter;

// The loudness bars strips draw over their pictures: a bar 1.3 wide every 2, each min(2 × the
// amplitude, 1) of the band high and at least 1, centred on the band's middle, filled together.
namespace tarvi::LoudnessBars {

constexpr double spacing = 2;
constexpr double barWidth = 1.3;

// The amplitude (0…1) over the stretch a bar covers, given the bar's left edge (band x) and the
// stretch's width.
using Amplitude = std::function<double(double x, double width)>;

// Fills the bars across the band in the painter's current brush colour.
void paint(QPainter& painter, const QRectF& band, const Amplitude& amplitude);

}  // namespace tarvi::LoudnessBars
