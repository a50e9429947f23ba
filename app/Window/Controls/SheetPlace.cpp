#include "app/Window/Controls/SheetPlace.h"

#include <algorithm>

#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QWidget>

namespace tarvi::SheetPlace {

namespace {

// The sheet's frame as it will be: a window not yet shown has no frame of its own yet, and the
// window manager gives it the same decorations as the window it belongs to.
QRect frameOf(const QWidget& sheet, const QWidget& window) {
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    const QMargins decorations(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                               outer.bottom() - inner.bottom());
    const QRect own = sheet.frameGeometry();
    return own.size() != sheet.size() ? own : sheet.geometry() + decorations;
}

// The window the sheet belongs to, and that window's screen; none while it has neither.
const QWidget* ownerOf(const QWidget& sheet) {
    const QWidget* window = sheet.parentWidget() ? sheet.parentWidget()->window() : nullptr;
    return window && window->screen() ? window : nullptr;
}

// Gives a sheet not shown yet its place over its window, by its client area: its native window is
// then made there. Made first at the screen's corner and moved only as it is shown, it could be
// mapped at that corner: the window manager may read the first place it was given.
void placeBeforeShowing(QWidget& sheet) {
    const QWidget* window = ownerOf(sheet);
    if (!window) return;
    sheet.adjustSize();
    const QRect frame = frameOf(sheet, *window);
    const QPoint placed = origin(window->frameGeometry(), frame.size(), window->screen()->availableGeometry());
    sheet.setGeometry(QRect(placed + (sheet.geometry().topLeft() - frame.topLeft()), sheet.size()));
}

class Keeper : public QObject {
public:
    explicit Keeper(QWidget& sheet) : QObject(&sheet), sheet_(sheet) {
        sheet.installEventFilter(this);
        if (!sheet.isVisible()) placeBeforeShowing(sheet);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &sheet_ || (event->type() != QEvent::Show && event->type() != QEvent::Resize)) return false;
        const QWidget* window = ownerOf(sheet_);
        if (!window) return false;
        const QScreen* screen = window->screen();
        const QRect frame = frameOf(sheet_, *window);
        const QRect free = screen->availableGeometry();
        // Shown, it goes over its window; grown, it moves only when it no longer fits.
        if (event->type() == QEvent::Show || !free.contains(frame)) {
            const QPoint placed = event->type() == QEvent::Show
                                      ? origin(window->frameGeometry(), frame.size(), free)
                                      : origin(frame, frame.size(), free);
            // move() takes the frame's corner and puts the window inside the decorations it knows
            // of, none before the window manager has framed it: the title bar would go above.
            const QPoint inside = sheet_.geometry().topLeft() - frame.topLeft();
            const QPoint known = sheet_.geometry().topLeft() - sheet_.pos();
            if (placed != frame.topLeft()) sheet_.move(placed + inside - known);
        }
        return false;
    }

private:
    QWidget& sheet_;
};

}  // namespace

QPoint origin(const QRect& window, QSize sheet, const QRect& screen) {
    const QPoint centred = window.center() - QPoint(sheet.width() / 2, sheet.height() / 2);
    // The far edges first, so that a sheet larger than the screen ends with its top-left inside.
    const int x = std::max(std::min(centred.x(), screen.right() + 1 - sheet.width()), screen.left());
    const int y = std::max(std::min(centred.y(), screen.bottom() + 1 - sheet.height()), screen.top());
    return {x, y};
}

void keep(QWidget& sheet) { new Keeper(sheet); }

}  // namespace tarvi::SheetPlace
