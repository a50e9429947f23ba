/*
 * Paints marks through the owner's callback, clipped to the part asked for, and on a shift
 * repaints just the old and new places.
 */
#include "app/Window/Viewer/MarkLayer.h"

#include <QPainter>
#include <QPaintEvent>

namespace tarvi {

MarkLayer::MarkLayer(Draw draw, QWidget* parent) : QWidget(parent), draw_(std::move(draw)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MarkLayer::move(QRectF& shown, const QRectF& now) {
    if (now == shown) return;
    // The extra pixel each side takes in antialiased edges.
    update(shown.toAlignedRect().adjusted(-1, 0, 1, 0));
    update(now.toAlignedRect().adjusted(-1, 0, 1, 0));
    shown = now;
}

void MarkLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRect(event->rect());
    draw_(painter);
}

}  // namespace tarvi
