/*
 * The position is held as an anchor, a place together with the clock time at which it was noted,
 * and currentTime() works the present place out from it while the item is ready. A change of rate
 * or readiness notes the present place first, so what has been played up to then is kept and the
 * new state counts only from there on.
 */
#include "app/Support/FakeMediaPlayer.h"

#include <algorithm>

#include "platform/media/MediaTime.h"

namespace tarvi {

MediaPlayer::ItemNumber FakeMediaPlayer::replace(PlayerItem item) {
    loads.push_back(std::move(item));
    item_ = next_++;
    setPosition(0);
    readiness_ = Readiness::loading;
    if (readyAtOnce_) becomeReady();
    return item_;
}

MediaPlayer::ItemNumber FakeMediaPlayer::handOver(PlayerItem item) {
    if (rate_ == 0 || readiness_ != Readiness::ready) return replace(std::move(item));
    loads.push_back(std::move(item));
    item_ = next_++;
    // Still ready here, so the place reached carries over, held to the new item's length: 12 s
    // into the old item becomes 10 s in a new one of 10 s.
    settle(Readiness::ready);
    return item_;
}

void FakeMediaPlayer::clear() {
    ++clears;
    item_ = 0;
    readiness_ = Readiness::empty;
    setPosition(0);
}

double FakeMediaPlayer::length() const {
    if (item_ == 0) return 0;
    if (const auto* composition = std::get_if<VideoComposition>(&loads.back()))
        return std::max(0.0, secondsOf(composition->asset.duration()));
    return fileLength_;
}

double FakeMediaPlayer::currentTime() const {
    if (readiness_ != Readiness::ready) return anchor_;
    const double moved = anchor_ + static_cast<double>(rate_) * (clock_.now() - anchorTime_);
    return std::clamp(moved, 0.0, length());
}

void FakeMediaPlayer::setPosition(double seconds) {
    anchor_ = seconds;
    anchorTime_ = clock_.now();
}

void FakeMediaPlayer::setRate(float rate) {
    setPosition(currentTime());
    rate_ = rate;
}

void FakeMediaPlayer::seek(double seconds, double tolerance) {
    seeks.push_back({seconds, tolerance});
    setPosition(seconds);
}

void FakeMediaPlayer::show(std::shared_ptr<const graphics::PixelBuffer> frame) {
    if (frameHandler_) frameHandler_(std::move(frame));
}

void FakeMediaPlayer::settle(Readiness readiness) {
    if (item_ == 0) return;
    // Noted under the old readiness: time spent loading at a rate above zero does not count as
    // play once the item is ready.
    setPosition(currentTime());
    readiness_ = readiness;
    if (readinessHandler_) readinessHandler_(item_, readiness);
}

}  // namespace tarvi
