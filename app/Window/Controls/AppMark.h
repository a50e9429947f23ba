#pragma once

#include <QIcon>
#include <QRectF>

class QPainter;

// Tarvi's mark, a film symbol on a tile of the accent colour, drawn from resources/desktop/tarvi.svg:
// the same file the desktop shows as the program's icon, so the two never drift apart. Main thread
// only.
namespace tarvi::AppMark {

// Draws the mark to fill `box` (square; the tile leaves a margin of 8/116 of it on every side).
void paint(QPainter& painter, const QRectF& box);

// The mark as the windows' icon, drawn for the sizes window managers and task bars ask for.
QIcon icon();

}  // namespace tarvi::AppMark
