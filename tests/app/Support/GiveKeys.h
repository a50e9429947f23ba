#pragma once

#include <QWidget>

namespace tarvi {

// Makes the widget's window the active one at once, as a window manager does when it hands that
// window the keys: it becomes QApplication's active window (focus, key and activation events
// follow that) and the focus-window signal that the application follows is sent. Tests take the
// keys here rather than wait for the offscreen platform to activate a window, which it promises
// neither to do nor to do in time. What the platform has queued for the windows shown so far is
// handed over first, so that none of it takes the keys elsewhere afterwards. Main thread only.
void giveKeysTo(QWidget& widget);

}  // namespace tarvi
