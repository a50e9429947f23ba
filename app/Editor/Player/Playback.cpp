/*
 * Turns the core's field changes into Qt signals through changed(), while pictures bypass the core
 * and go from the player straight into frame_.
 */
#include "app/Editor/Player/Playback.h"

#include <algorithm>
#include <cmath>

#include "app/Editor/Player/FrameImage.h"

namespace tarvi {

// core_ takes a reference to *player_, so player_ must stay declared before it: built first,
// destroyed last.
Playback::Playback(std::shared_ptr<MediaPlayer> player, Clock& clock, PreviewVolume& volume, QObject* parent)
    : QObject(parent),
      player_(std::move(player)),
      core_(*player_, clock, [this](PlaybackCore::Field field) { changed(field); }) {
    volume.follow(player_);
    player_->onFrame([this](std::shared_ptr<const graphics::PixelBuffer> frame) {
        frame_ = frameImage(std::move(frame));
        emit frameChanged();
    });
}

// The player is shared and may outlive this object, so the handler capturing `this` is removed.
Playback::~Playback() { player_->onFrame({}); }

void Playback::setPreviewScale(double scale) {
    // Zero, negative, NaN and infinite scales leave the player's scale as it was; 2.5 becomes 1.
    if (!std::isfinite(scale) || scale <= 0) return;
    player_->setScale(std::min(scale, 1.0));
}

void Playback::unload() {
    core_.unload();
    if (frame_.isNull()) return;
    frame_ = QImage();
    emit frameChanged();
}

void Playback::changed(PlaybackCore::Field field) {
    switch (field) {
        case PlaybackCore::Field::time: emit timeChanged(); break;
        case PlaybackCore::Field::span: emit spanChanged(); break;
        case PlaybackCore::Field::rate: emit rateChanged(); break;
        case PlaybackCore::Field::frameRate: emit frameRateChanged(); break;
        case PlaybackCore::Field::source: emit sourceChanged(); break;
    }
}

}  // namespace tarvi
