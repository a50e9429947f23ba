#pragma once

#include <optional>

#include <QByteArray>
#include <QMargins>

class QWidget;

// The decorations a window manager puts round a top-level window (title bar, borders), as it
// announces them on the window itself. The toolkit's own frame geometry can be read while the
// window manager is still building the frame and then kept: these are read anew each time. Known
// on X11 only, and only once a window manager has framed the window. Main thread only.
namespace tarvi::FrameExtents {

// The window's decorations in the toolkit's coordinates; nothing where none are announced.
std::optional<QMargins> of(const QWidget& window);

// Whether a native event of that type says the window's decorations were announced or changed.
bool announced(const QByteArray& eventType, const void* message, const QWidget& window);

}  // namespace tarvi::FrameExtents
