#include "app/Window/Viewer/MarkLayer.h"

#include <QPainter>
#include <QPaintEvent>

namespace tarvi {

MarkLayer::MarkLayer(Draw draw, QWidget* parent) : QWidget(parent), draw_(std::move(draw)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MarkLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRect(event->rect());
    draw_(painter);
}

}  // namespace tarvi
