#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>

// The fonts, pens and brushes the timeline's rows draw with, each made once on first use so that a
// paint makes none. Main thread only.
namespace tarvi::TimelineStyle {

// The labels of look blocks: 9 points, medium; of inert blocks: 9 points, regular.
const QFont& blockFont();
const QFont& inertFont();
// Cut names: 10 points, medium.
const QFont& nameFont();
// Caption texts: 10 points, regular.
const QFont& captionFont();
// Ruler labels: 9 points.
const QFont& rulerFont();

// Makes the font the painter's, unless it is already: setting a font copies it each time.
void useFont(QPainter& painter, const QFont& font);

// A pen of a colour and width; the same colour and width give the same pen.
const QPen& pen(const QColor& colour, double width = 1);
// A solid brush of a colour.
const QBrush& brush(const QColor& colour);

}  // namespace tarvi::TimelineStyle
