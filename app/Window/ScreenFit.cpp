#include "app/Window/ScreenFit.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include "app/Window/FrameExtents.h"

namespace tarvi {

namespace {

// Decorations larger than most window managers draw, for a window placed before any window of the
// program has been framed: a frame a little too small for the area, never one that crosses it.
constexpr QMargins kGuessedDecorations{8, 40, 8, 8};

bool drawsToNoScreen() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

// Where the corner of the window's frame stands: round the window by its announced decorations,
// else by the ones given. A window manager frames the windows of a program alike, and a corner
// reckoned with other decorations than the frame it is compared with would let two windows on one
// place pass for two places. The window's place is the X server's: while the window manager
// reparents a window into its frame, the toolkit can hold the window's place inside the frame (0,0)
// as its place on the screen, and a window placed then took the other's place for free.
QPoint frameCorner(const QWidget& window, const QMargins& unannounced) {
    const QMargins decorations = FrameExtents::of(window).value_or(unannounced);
    const QRect standing = FrameExtents::placeOf(window).value_or(window.geometry());
    return standing.topLeft() - QPoint(decorations.left(), decorations.top());
}

// Whether two rectangles are one, but for the rounding of a scaled screen's pixels.
bool alike(const QRect& one, const QRect& other) {
    return std::abs(one.left() - other.left()) <= 1 && std::abs(one.top() - other.top()) <= 1 &&
           std::abs(one.width() - other.width()) <= 1 && std::abs(one.height() - other.height()) <= 1;
}

}  // namespace

ScreenFit::ScreenFit(QWidget& window, QSize minimum) : QObject(&window), window_(window), minimum_(minimum) {
    window.installEventFilter(this);
    qApp->installNativeEventFilter(this);
    if (!drawsToNoScreen()) FrameExtents::request(window);
}

void ScreenFit::keepPlace() { centred_ = false; }

QRect ScreenFit::placed(const QRect& frame, const QRect& free, bool centred) {
    QRect fitted(frame.topLeft(), frame.size().boundedTo(free.size()));
    if (centred) {
        fitted.moveCenter(free.center());
        // An odd difference leaves the centre half a pixel up and left; the edges stay inside.
        fitted.moveTopLeft({std::max(fitted.left(), free.left()), std::max(fitted.top(), free.top())});
        return fitted;
    }
    fitted.moveLeft(std::clamp(fitted.left(), free.left(), free.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), free.top(), free.bottom() + 1 - fitted.height()));
    return fitted;
}

QRect ScreenFit::cascaded(QRect frame, const std::vector<QPoint>& taken, int step, const QRect& free) {
    // Each step leaves one corner behind: no more steps than there are corners.
    for (std::size_t tries = 0; tries < taken.size() && std::ranges::find(taken, frame.topLeft()) != taken.end();
         ++tries) {
        frame.translate(step, step);
        if (!free.contains(frame)) frame.moveTopLeft(free.topLeft());
    }
    return frame;
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    // Sent before the window is mapped: what is set now is the window's own place. A window
    // brought back from the task bar keeps where it was.
    if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous()) {
        wish_ = window_.geometry();
        fit(decorations());
        awaiting_ = true;
    }
    return false;
}

bool ScreenFit::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Only the first announcement after the window shows: the window manager announces them anew
    // with every resize. Acted on after the toolkit has handled the event: the window is not moved
    // from inside its handling.
    if (awaiting_ && FrameExtents::announced(eventType, message, window_)) {
        awaiting_ = false;
        QMetaObject::invokeMethod(this, &ScreenFit::refit, Qt::QueuedConnection);
    }
    return false;
}

void ScreenFit::refit() {
    if (window_.windowState() != Qt::WindowNoState || !window_.isVisible()) return;
    const auto known = FrameExtents::of(window_);
    if (!known || *known == fittedWith_) return;
    // Moved or resized since it was put, by the program itself or through the window manager: as
    // the toolkit has it, and as the X server has it, which knows of a person's drag before the
    // toolkit is told of it.
    const auto standing = FrameExtents::placeOf(window_);
    if (!alike(window_.geometry(), put_) || !standing || !alike(*standing, put_)) return;
    fit(*known);
}

QMargins ScreenFit::decorations() const {
    if (const auto own = FrameExtents::of(window_)) return *own;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window_ && other->isVisible())
            if (const auto theirs = FrameExtents::of(*other)) return *theirs;
    // A kept frame is moved no further than the window itself crosses the area until the window
    // manager tells: a guess would move one that stands whole on the screen.
    return centred_ ? kGuessedDecorations : QMargins();
}

void ScreenFit::fit(const QMargins& decorations) {
    if (drawsToNoScreen()) return;
    const QScreen* screen = window_.screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    fittedWith_ = decorations;
    window_.setMinimumSize(minimum_.boundedTo(free.size().shrunkBy(decorations)).expandedTo(QSize(0, 0)));
    QRect frame = placed(wish_ + decorations, free, centred_);
    if (centred_) {
        std::vector<QPoint> taken;
        for (const QWidget* other : QApplication::topLevelWidgets())
            if (other != &window_ && other->isVisible() && other->metaObject() == window_.metaObject())
                taken.push_back(frameCorner(*other, decorations));
        frame = cascaded(frame, taken, decorations.top() > 0 ? decorations.top() : kGuessedDecorations.top(), free);
    }
    // The window's own rectangle, not the frame's corner: that is what places a window the window
    // manager has not framed yet, with the decorations round it where they are known. Set even
    // where it stands already: a window never placed is one the window manager places itself.
    put_ = frame.marginsRemoved(decorations);
    window_.setGeometry(put_);
}

}  // namespace tarvi
