/*
 * An overlay that watches its parent's events to keep its width and its place on top.
 */
#include "app/Window/Viewer/FocusLine.h"

#include <QEvent>
#include <QPainter>

#include "app/Window/Theme.h"

namespace tarvi {

namespace {
constexpr int lineHeight = 2;
}

// The parent must not be null: it is used at once.
FocusLine::FocusLine(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    parent->installEventFilter(this);
    place();
}

void FocusLine::place() {
    setGeometry(0, 0, parentWidget()->width(), lineHeight);
    raise();
}

bool FocusLine::eventFilter(QObject* watched, QEvent* event) {
    // A child added later would be stacked above the line, so place() raises it again.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) place();
    return false;
}

void FocusLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::accent());
}

}  // namespace tarvi
