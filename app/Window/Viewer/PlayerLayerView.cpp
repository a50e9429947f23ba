/*
 * Draws a player's current frame whenever the player reports a change, and announces each newly
 * shown image once. The static helpers work out where a picture lies and how large it needs to be
 * drawn.
 */
#include "app/Window/Viewer/PlayerLayerView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "app/Editor/Player/Playback.h"

namespace tarvi {

PlayerLayerView::PlayerLayerView(Playback* playback, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setPlayback(playback);
}

void PlayerLayerView::setPlayback(Playback* playback) {
    if (playback == playback_) return;
    // Without this the former player would go on triggering repaints.
    disconnect(frames_);
    playback_ = playback;
    if (playback_) frames_ = connect(playback_, &Playback::frameChanged, this, qOverload<>(&QWidget::update));
    update();
}

QRectF PlayerLayerView::fitted(const QSizeF& picture, const QRectF& area) {
    const double w = picture.width();
    const double h = picture.height();
    // The negated comparisons also catch a size that is not a number.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return area;
    // The tighter side decides: 1920 x 1080 in 800 x 600 gives 800 x 450, placed 75 down.
    const double scale = std::min(area.height() / h, area.width() / w);
    const QSizeF size(w * scale, h * scale);
    return QRectF(QPointF(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2),
                  size);
}

std::optional<double> PlayerLayerView::previewScale(double shown, double video) {
    constexpr double steps = 8;
    if (!(shown >= 1) || !(video >= 1) || !std::isfinite(shown) || !std::isfinite(video)) return std::nullopt;
    // 700 of 1920 is 2.9 eighths, rounded up to 0.375; nothing goes above full size.
    return std::min(1.0, std::ceil(shown / video * steps) / steps);
}

void PlayerLayerView::setBackdrop(const QColor& colour) {
    backdrop_ = colour;
    update();
}

void PlayerLayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (backdrop_.alpha() > 0) painter.fillRect(rect(), backdrop_);
    if (!playback_) return;
    const QImage& frame = playback_->frame();
    if (frame.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fitted(QSizeF(frame.size()), QRectF(rect())), frame);
    // Repaints of the same image, as after a resize, are not counted again.
    if (frame.cacheKey() == lastPainted_) return;
    lastPainted_ = frame.cacheKey();
    ++painted_;
    emit newPicturePainted(lastPainted_);
}

}  // namespace tarvi
