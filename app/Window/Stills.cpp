#include "app/Window/Stills.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Window/Theme.h"

namespace tarvi::Stills {

std::int64_t secondOf(double time) {
    const double whole = std::floor(time);
    if (!std::isfinite(whole) || whole < 0 || whole > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int64_t>(whole);
}

QImage image(const Filmstrip::Still& still) {
    if (!still || still->width <= 0 || still->height <= 0) return {};
    const QImage::Format format = still->layout == PixelLayout::bgra ? QImage::Format_RGB32 : QImage::Format_RGB888;
    const QImage view(still->pixels.data(), still->width, still->height, still->stride, format);
    // The view borrows the frame's bytes; the copy owns its own.
    return view.copy();
}

namespace {

// The part of the picture that fills a box of the aspect, centred.
QRectF cropFor(const QSizeF& picture, const QSizeF& box) {
    if (picture.isEmpty() || box.isEmpty()) return {};
    const double scale = std::max(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    return QRectF(QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2), shown);
}

}  // namespace

QImage filled(const QImage& still, QSize cell) {
    if (still.isNull() || cell.isEmpty()) return {};
    QImage out(cell, QImage::Format_RGB32);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(cell)), still, cropFor(QSizeF(still.size()), QSizeF(cell)));
    return out;
}

void paint(QPainter& painter, const QRectF& cell, const QImage& still) {
    painter.fillRect(cell, Theme::raised());
    if (still.isNull()) return;
    painter.drawImage(cell, still, cropFor(QSizeF(still.size()), cell.size()));
}

}  // namespace tarvi::Stills
