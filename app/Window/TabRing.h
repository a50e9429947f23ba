#pragma once

#include <vector>

class QWidget;

// The Tab order of a window laid out in areas, one after another as a person reads the window:
// the areas in the order given, controls in none of them last, and within an area its controls as
// they are read: top to bottom, and left to right along a row. The toolkit orders a window's
// controls by when each was made, so that a pane filled later (a browser page, an inspector's
// form, a gallery unfolded) would come after every pane made before it.
namespace tarvi::TabRing {

// The controls of the window that Tab stops at now, in the ring's order.
std::vector<QWidget*> stops(const QWidget& window, const std::vector<const QWidget*>& areas);

// The stop after (or before) the control in that ring, going round; null when the control is not
// one of its stops or the ring is empty.
QWidget* next(const std::vector<QWidget*>& ring, const QWidget* control, bool forward);

}  // namespace tarvi::TabRing
