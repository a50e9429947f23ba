#include "app/Window/Viewer/PictureArea.h"

#include <QEvent>
#include <QPainter>

namespace tarvi {

PictureArea::PictureArea(std::function<void()> pressed, std::function<void()> resized, QWidget* parent)
    : QWidget(parent), pressed_(std::move(pressed)), resized_(std::move(resized)) {}

void PictureArea::watch(QWidget* child) { child->installEventFilter(this); }

void PictureArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void PictureArea::mousePressEvent(QMouseEvent*) { pressed_(); }

void PictureArea::resizeEvent(QResizeEvent*) { resized_(); }

bool PictureArea::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) pressed_();
    return false;
}

}  // namespace tarvi
