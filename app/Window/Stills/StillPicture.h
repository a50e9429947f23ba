#pragma once

#include <QImage>
#include <QRectF>

#include <cstdint>
#include <optional>

#include "core/Intake/Filmstrip.h"

class QPainter;

// Stills of footage as the strips of the timeline and the viewers draw them: each in a 16:9 cell,
// scaled to fill it with its proportions kept and cropped to it, a raised fill standing in while
// it is not loaded.
namespace tarvi::StillPicture {

// The whole second of source time whose still shows a time; 0 for a time no whole number holds.
std::int64_t second(double time);
// The whole second at or below a time; none when no 64-bit whole number holds it.
std::optional<std::int64_t> wholeSecond(double time);

// The width of a still's cell of this height.
double cellWidth(double height);

// A read-only image over the still's own pixels, keeping the still alive while any copy of the
// image lives; a null image for no still.
QImage image(const Filmstrip::Still& still);

// The part of the picture that fills a cell of that size with its proportions kept: its middle,
// as wide or as high as the cell's shape allows.
QRectF crop(const QImage& picture, const QSizeF& cell);

// Draws the part of the cell that lies inside `visible`: the picture filling the whole cell and
// cropped to it, or the raised fill when the picture is null. Nothing outside `visible` is
// touched, so a strip needs no clipping.
void paint(QPainter& painter, const QRectF& cell, const QImage& picture, const QRectF& visible);

}  // namespace tarvi::StillPicture
