#pragma once

#include <QImage>
#include <QRectF>

#include <cstdint>

#include "core/Intake/Filmstrip.h"

class QPainter;

// How strips of pictures draw the stills of a source: each in a 16:9 cell, filling it with its
// proportions kept and the overflow cut off, over the raised colour until it has arrived.
namespace tarvi::Stills {

// The whole second of source time whose still shows a time: 0 for a time no whole number holds.
std::int64_t secondOf(double time);

// The width of a 16:9 cell of the height.
constexpr double cellWidth(double height) { return height * 16.0 / 9.0; }

// An image over the still's own pixels, keeping the still alive as long as the image lives; a
// null image for nothing.
QImage image(Filmstrip::Still still);

// The part of a picture that fills a box of the given proportions, centred: what a still cropped
// to its cell shows.
QRectF filling(const QSizeF& picture, const QSizeF& box);

// The image scaled to fill a cell of that pixel size, cropped to it: what a strip keeps to draw.
QImage filled(const QImage& still, QSize cell);

// Fills the cell with the raised colour, then the still over it when there is one, filling the
// cell and cropped to it.
void paint(QPainter& painter, const QRectF& cell, const QImage& still);

}  // namespace tarvi::Stills
