#include "app/Window/ScreenFit.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace tarvi {

namespace {

// How far a window cascades from one that stands where it would: about a title bar's height,
// when the window manager has not told the real one yet.
constexpr int kCascadeStep = 24;

QMargins decorationsOf(const QWidget& window) {
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

}  // namespace

ScreenFit::ScreenFit(QWidget& window, QSize minimum) : QObject(&window), window_(window), minimum_(minimum) {
    window.installEventFilter(this);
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
    if (watched != &window_) return false;
    switch (event->type()) {
    case QEvent::Show:
        framed_ = false;
        fit();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    // A window manager that frames a window where it stood (a kept frame) moves it not at all;
    // by the time it hands the window the keys or the window is drawn, it has framed it.
    case QEvent::WindowActivate:
    case QEvent::Paint:
        // Once: a person's drags later stay where they put the window.
        if (!framed_ && window_.frameGeometry() != window_.geometry()) {
            framed_ = true;
            fit();
        }
        break;
    default: break;
    }
    return false;
}

void ScreenFit::fit() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    const QScreen* screen = window_.screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    const QMargins decorations = decorationsOf(window_);
    window_.setMinimumSize(minimum_.boundedTo(free.size().shrunkBy(decorations)));
    const QRect outer = window_.frameGeometry();
    QRect frame = placed(outer, free, centred_);
    if (centred_) {
        std::vector<QPoint> taken;
        for (const QWidget* other : QApplication::topLevelWidgets())
            if (other != &window_ && other->isVisible() && other->metaObject() == window_.metaObject())
                taken.push_back(other->frameGeometry().topLeft());
        frame = cascaded(frame, taken, decorations.top() > 0 ? decorations.top() : kCascadeStep, free);
    }
    // The window's own rectangle, not the frame's corner: a window restored from a kept frame is
    // placed by its own corner, and a move() of the frame's would leave it where it was.
    if (const QRect inside = frame.marginsRemoved(decorations); inside != window_.geometry()) window_.setGeometry(inside);
}

}  // namespace tarvi
