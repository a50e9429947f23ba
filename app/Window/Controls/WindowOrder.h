#pragma once

#include <vector>

class QWidget;

// The application's windows in the order they were made, which the toolkit does not keep.
namespace tarvi::WindowOrder {

// Marks a window as made now.
void stamp(QWidget& window);
// The visible top-level windows, oldest first; unmarked ones after the marked, in the toolkit's order.
std::vector<QWidget*> visible();

}  // namespace tarvi::WindowOrder
