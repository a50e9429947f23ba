/*
 * Turns decoded stills into images that share their pixels and draws them cropped to cells. The
 * cropping is worked out in one place, in the picture's own pixels, and both the pre-scaled copy
 * and the direct painting use that rectangle as their source.
 */
#include "app/Window/Stills.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "app/Window/Theme.h"

namespace tarvi::Stills {

std::int64_t secondOf(double time) {
    const double whole = std::floor(time);
    // The range is checked before the cast, since converting an out-of-range double to an integer
    // is undefined. So 12.9 gives 12, while -0.5 floors to -1 and gives 0, as does NaN.
    if (!std::isfinite(whole) || whole < 0 || whole > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int64_t>(whole);
}

namespace {

// The temporary takes ownership of the heap-held handle and deletes it at the end of the
// statement, dropping the image's hold on the still.
void releaseStill(void* held) { std::unique_ptr<Filmstrip::Still>(static_cast<Filmstrip::Still*>(held)); }

}  // namespace

QImage image(Filmstrip::Still still) {
    if (!still || still->width <= 0 || still->height <= 0) return {};
    const QImage::Format format =
        still->layout == PixelLayout::bgra ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB888;
    // Pointer and sizes are read before the handle is moved from below.
    const auto* pixels = still->pixels.data();
    const int width = still->width;
    const int height = still->height;
    const int stride = still->stride;
    auto held = std::make_unique<Filmstrip::Still>(std::move(still));
    QImage image(pixels, width, height, stride, format, &releaseStill, held.get());
    held.release();
    return image;
}

QRectF filling(const QSizeF& picture, const QSizeF& box) {
    if (picture.isEmpty() || box.isEmpty()) return {};
    // The larger ratio makes the picture cover the box both ways. A 1000×1000 picture in a 160×90
    // box gives max(0.16, 0.09) = 0.16, so 1000×562.5 of it shows, starting 218.75 down.
    const double scale = std::max(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    return QRectF(QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2), shown);
}

QImage filled(const QImage& still, QSize cell) {
    if (still.isNull() || cell.isEmpty()) return {};
    QImage out(cell, QImage::Format_RGB32);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(cell)), still, filling(QSizeF(still.size()), QSizeF(cell)));
    return out;
}

void paint(QPainter& painter, const QRectF& cell, const QImage& still) {
    painter.fillRect(cell, Theme::raised());
    if (still.isNull()) return;
    painter.drawImage(cell, still, filling(QSizeF(still.size()), cell.size()));
}

}  // namespace tarvi::Stills
