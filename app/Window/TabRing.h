#pragma once

#include <vector>

class QWidget;

// The Tab order of a window laid out in areas, one after another as a person reads the window:
// each area's controls in the order the window made them, the areas in the order given, and
// controls in none of them last. The toolkit orders a window's controls by when each was made,
// so that a pane filled later (a browser page, an inspector's form) would come after every pane
// made before it.
namespace tarvi::TabRing {

// The controls of the window that Tab stops at now, in the ring's order.
std::vector<QWidget*> stops(const QWidget& window, const std::vector<const QWidget*>& areas);

// The stop after (or before) the control in that ring, going round; null when the control is not
// one of its stops or the ring is empty.
QWidget* next(const std::vector<QWidget*>& ring, const QWidget* control, bool forward);

}  // namespace tarvi::TabRing
