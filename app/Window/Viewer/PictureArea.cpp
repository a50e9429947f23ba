/*
 * Fills the area with black and passes presses, focus and resizes on to the two callbacks given at
 * construction, which must therefore both be callable.
 */
#include "app/Window/Viewer/PictureArea.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tarvi {

PictureArea::PictureArea(std::function<void()> pressed, std::function<void()> resized, QWidget* parent)
    : QWidget(parent), pressed_(std::move(pressed)), resized_(std::move(resized)) {
    // The viewer's stop for Tab, and what a click on the picture gives the keys to.
    setFocusPolicy(Qt::StrongFocus);
}

void PictureArea::stack(QWidget& viewer, QWidget* header, QWidget* transport) {
    // The layout belongs to the viewer, and adding the three widgets makes them the viewer's
    // children.
    auto* layout = new QVBoxLayout(&viewer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(this, 1);
    layout->addWidget(transport);
}

void PictureArea::watch(QWidget* child) { child->installEventFilter(this); }

void PictureArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void PictureArea::mousePressEvent(QMouseEvent*) { pressed_(); }

// A click that brings the focus calls pressed_ here and again for the press, so the callback must
// bear repeated calls.
void PictureArea::focusInEvent(QFocusEvent*) { pressed_(); }

void PictureArea::resizeEvent(QResizeEvent*) { resized_(); }

bool PictureArea::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) pressed_();
    // The event goes on to the child, which still handles its own press.
    return false;
}

}  // namespace tarvi
