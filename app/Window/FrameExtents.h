#pragma once

#include <optional>

#include <QByteArray>
#include <QMargins>
#include <QRect>

class QWidget;

// The decorations a window manager puts round a top-level window (title bar, borders), as it
// announces them on the window itself. The toolkit's own frame geometry can be read while the
// window manager is still building the frame and then kept: these are read anew each time. Known
// on X11 only, and only once a window manager has framed the window or answered request(). Main
// thread only.
namespace tarvi::FrameExtents {

// Asks the window manager to announce the decorations it will put round the window before the
// window is shown, which makes the window's native one. Nothing on another platform, and nothing
// comes of it where the window manager does not answer such a request.
void request(QWidget& window);

// The window's decorations in the toolkit's coordinates; nothing where none are announced.
std::optional<QMargins> of(const QWidget& window);

// Whether a native event of that type says the window's decorations were announced or changed.
bool announced(const QByteArray& eventType, const void* message, const QWidget& window);

// The window's own rectangle on the screen as the X server has it now, in the toolkit's
// coordinates: ahead of what the toolkit has been told of moves the window manager made.
std::optional<QRect> placeOf(const QWidget& window);

}  // namespace tarvi::FrameExtents
