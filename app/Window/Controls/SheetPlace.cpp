#include "app/Window/Controls/SheetPlace.h"

#include <algorithm>

#include <QEvent>
#include <QObject>
#include <QPointer>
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
QWidget* ownerOf(const QWidget& sheet) {
    QWidget* window = sheet.parentWidget() ? sheet.parentWidget()->window() : nullptr;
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

// Moves the frame of a sheet shown to that corner. move() takes the frame's corner and puts the
// window inside the decorations it knows of, none before the window manager has framed it: the
// title bar would go above.
void moveFrame(QWidget& sheet, QRect frame, QPoint corner) {
    if (corner == frame.topLeft()) return;
    const QPoint inside = sheet.geometry().topLeft() - frame.topLeft();
    const QPoint known = sheet.geometry().topLeft() - sheet.pos();
    sheet.move(corner + inside - known);
}

// Keeps the sheet over its window: placed as it is shown and each time the window moves or
// changes its size, whoever moved it (its title bar dragged, the window manager's keys, another
// program), and moved back whole onto the screen when it grows past an edge.
class Keeper : public QObject {
public:
    explicit Keeper(QWidget& sheet) : QObject(&sheet), sheet_(sheet), window_(ownerOf(sheet)) {
        sheet.installEventFilter(this);
        if (window_) window_->installEventFilter(this);
        if (!sheet.isVisible()) placeBeforeShowing(sheet);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &sheet_ && type == QEvent::Show) placeOver();
        else if (watched == &sheet_ && type == QEvent::Resize) keepWhole();
        else if (watched == window_ && (type == QEvent::Move || type == QEvent::Resize) && sheet_.isVisible())
            placeOver();
        return false;
    }

private:
    void placeOver() {
        const QWidget* window = ownerOf(sheet_);
        if (!window) return;
        const QRect frame = frameOf(sheet_, *window);
        moveFrame(sheet_, frame, origin(window->frameGeometry(), frame.size(), window->screen()->availableGeometry()));
    }

    // Grown, it moves only when it no longer fits.
    void keepWhole() {
        const QWidget* window = ownerOf(sheet_);
        if (!window) return;
        const QRect frame = frameOf(sheet_, *window);
        const QRect free = window->screen()->availableGeometry();
        if (!free.contains(frame)) moveFrame(sheet_, frame, origin(frame, frame.size(), free));
    }

    QWidget& sheet_;
    QPointer<QWidget> window_;
};

}  // namespace

QPoint origin(const QRect& window, QSize sheet, const QRect& screen) {
    // Centred by the sizes, not by QRect::center(), which rounds down: a frame centred over itself
    // would move a pixel up and left.
    const QPoint centred(window.left() + (window.width() - sheet.width()) / 2,
                         window.top() + (window.height() - sheet.height()) / 2);
    // The far edges first, so that a sheet larger than the screen ends with its top-left inside.
    const int x = std::max(std::min(centred.x(), screen.right() + 1 - sheet.width()), screen.left());
    const int y = std::max(std::min(centred.y(), screen.bottom() + 1 - sheet.height()), screen.top());
    return {x, y};
}

void keep(QWidget& sheet) { new Keeper(sheet); }

}  // namespace tarvi::SheetPlace
