#pragma once

class QWidget;

namespace tarvi {

// One notch of a mouse wheel turned towards the person over the middle of the control, delivered
// as the platform delivers its own: Qt gives the keys by the wheel and passes the event on to the
// parents only for such an event. (Sending marks an event as the program's own, so it is handed
// to the application straight.) Main thread only.
void turnTheWheelOver(QWidget& control);

}  // namespace tarvi
