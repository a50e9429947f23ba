#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a sheet stands: over its own window and whole on that window's screen, title bar and all,
// wherever the window is and however the sheet grows. Main thread only.
namespace tarvi::SheetPlace {

// The top-left corner of a sheet's frame of `sheet` size: centred over the frame of its `window`,
// then moved the least that keeps it whole inside the `screen`'s free area; a sheet larger than
// that area keeps its top-left corner (its title bar) inside it.
QPoint origin(const QRect& window, QSize sheet, const QRect& screen);

// Places the sheet by origin() over the window it belongs to each time it is shown and each time
// that window moves or changes its size, so that the sheet goes where its window goes; brings it
// back whole onto the screen when it grows past an edge. The sheet keeps what it needs for it.
void keep(QWidget& sheet);

}  // namespace tarvi::SheetPlace
