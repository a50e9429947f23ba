#pragma once

#include <QColor>
#include <QRectF>
#include <QStringView>

class QPainter;

// Symbols on browser cards (badges, stars, the missing-file sign), drawn from pictures made once
// per symbol, colour, size and pixel density, so that painting a card again draws a picture and
// builds nothing. Main thread only.
namespace tarvi::CardSymbols {

// Draws `symbol` as a square of `side` pixels centred in `box`.
void paint(QPainter& painter, const QRectF& box, double side, QStringView symbol, const QColor& colour);

}  // namespace tarvi::CardSymbols
