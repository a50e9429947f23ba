#include "app/Editor/Player/CompositionPlayer.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "app/Editor/Player/PlayheadLead.h"

namespace tarvi {

CompositionPlayer::CompositionPlayer(Clock& clock, std::unique_ptr<SoundOutput> sound,
                                     std::shared_ptr<DecoderCache> decoders)
    : clock_(clock),
      sound_(std::move(sound)),
      pictureWorker_(
          clock, decoders ? std::move(decoders) : std::make_shared<DecoderCache>(),
          [this](std::uint64_t item, PictureWorker::Renderer renderer) {
              QMetaObject::invokeMethod(
                  &mainThread_,
                  [this, item, renderer = std::move(renderer)]() mutable { opened(item, std::move(renderer)); },
                  Qt::QueuedConnection);
          },
          [this](std::uint64_t request, double time, std::shared_ptr<const graphics::PixelBuffer> picture) {
              QMetaObject::invokeMethod(
                  &mainThread_,
                  [this, frame = Drawn{request, time, std::move(picture)}]() mutable { drawn(std::move(frame)); },
                  Qt::QueuedConnection);
          }) {}

CompositionPlayer::~CompositionPlayer() = default;

void CompositionPlayer::take(PlayerItem item) {
    item_ = next_++;
    const auto* composition = std::get_if<VideoComposition>(&item);
    mix_ = composition && composition->audioMix ? std::make_shared<const AudioMix>(*composition->audioMix) : nullptr;
    content_ = std::move(item);
}

MediaPlayer::ItemNumber CompositionPlayer::handOver(PlayerItem item) {
    // Only a run with pictures to show plays on.
    if (rate_ == 0 || readiness_ != Readiness::ready || !renderer_ || awaitingFirstPicture_)
        return replace(std::move(item));
    take(item);
    handingOver_ = true;
    // The new item takes over the decoders of the one playing where they stand, so that its first
    // picture reads on from there rather than from a key picture.
    pictureWorker_.open(item_, std::move(item), scale_, renderer_);
    return item_;
}

MediaPlayer::ItemNumber CompositionPlayer::replace(PlayerItem item) {
    take(item);
    handingOver_ = false;
    renderer_.reset();
    anchor_ = 0;
    endRun();
    pictureWorker_.open(item_, std::move(item), scale_);
    setReadiness(Readiness::loading);
    return item_;
}

void CompositionPlayer::clear() {
    item_ = 0;
    handingOver_ = false;
    content_.reset();
    renderer_.reset();
    anchor_ = 0;
    endRun();
    pictureWorker_.halt();
    setReadiness(Readiness::empty);
}

void CompositionPlayer::opened(ItemNumber item, PictureWorker::Renderer renderer) {
    if (item != item_) return;
    if (std::exchange(handingOver_, false)) {
        renderer_ = std::move(renderer);
        if (!renderer_) {
            endRun();
            pictureWorker_.halt();
            setReadiness(Readiness::failed);
            return;
        }
        // What was asked while it opened (a pause, a turn, a seek) happens now on it.
        if (rate_ == 0)
            seek(anchor_, 0);
        else if (awaitingFirstPicture_)
            begin(anchor_);
        else
            goOn();
        setReadiness(Readiness::ready);
        return;
    }
    const bool reopened = renderer_ != nullptr;
    renderer_ = std::move(renderer);
    if (!renderer_) {
        setReadiness(Readiness::failed);
        return;
    }
    if (reopened) {
        // Opened once more at a new drawing size after an opening that took the hand-over (the
        // viewer laid itself out while the item loaded): show the present moment again at this
        // size, or go on playing from it.
        const double at = currentTime();
        rate_ == 0 ? seek(at, 0) : begin(at);
        return;
    }
    setReadiness(Readiness::ready);
    if (rate_ != 0) begin(anchor_);
}

void CompositionPlayer::setReadiness(Readiness readiness) {
    readiness_ = readiness;
    if (readinessHandler_) readinessHandler_(item_, readiness);
}

double CompositionPlayer::clamped(double seconds) const {
    if (!renderer_) return std::max(0.0, seconds);
    const double end = secondsOf(renderer_->composition().duration());
    return std::clamp(seconds, 0.0, std::max(0.0, end));
}

bool CompositionPlayer::soundLeads() const {
    // Backward play is silent; forward play faster than normal is heard sped up, pitch kept.
    return renderer_ != nullptr && rate_ >= 1 && rate_ <= TimeStretch::kFastest;
}

double CompositionPlayer::currentTime() const {
    if (rate_ == 0 || readiness_ != Readiness::ready || awaitingFirstPicture_) return anchor_;
    if (soundLeads()) return clamped(soundTimeAt(sound_->played()));
    return clamped(heldToPicture(clockTime(clock_.now())));
}

double CompositionPlayer::soundTimeAt(double heard) const {
    const auto after = std::upper_bound(soundStretches_.begin(), soundStretches_.end(), heard,
                                        [](double at, const SoundStretch& stretch) { return at < stretch.heard; });
    if (after == soundStretches_.begin()) return anchor_;
    const SoundStretch& stretch = *std::prev(after);
    return stretch.from + stretch.rate * (heard - stretch.heard);
}

double CompositionPlayer::clockTime(double now) const {
    return anchor_ + static_cast<double>(rate_) * pace_ * (now - anchorClock_);
}

double CompositionPlayer::heldToPicture(double time) const {
    if (!runShown_) return time;
    const double most = PlayheadLead::most(rate_);
    const bool forward = rate_ > 0;
    const auto beyond = [forward](double a, double b) { return forward ? a > b : a < b; };
    const double furthest = forward ? *runShown_ + most : *runShown_ - most;
    if (!beyond(time, furthest)) return time;
    // A picture drawn beyond that place, past frames the worker passed over, would never fall due
    // from it: the playhead goes on to it at once instead.
    if (!frames_.empty() && beyond(frames_.front().time, furthest)) return frames_.front().time;
    return furthest;
}

void CompositionPlayer::holdClock() {
    const double now = clock_.now();
    const double running = clockTime(now);
    const double held = heldToPicture(running);
    if (held == running) return;
    anchor_ = held;
    anchorClock_ = now;
}

void CompositionPlayer::paceToPictures() {
    const double now = clock_.now();
    double pace = 1;
    const std::optional<double> expected = pictureWorker_.picturesExpected(request_);
    if (expected && *expected > now && !frames_.empty()) {
        // The furthest picture drawn falls due as the next are expected, where that is slower.
        const double left = std::abs(frames_.back().time - clockTime(now));
        const double atRate = (*expected - now) * std::abs(static_cast<double>(rate_));
        const double share = left / atRate;
        if (std::isfinite(share)) pace = std::clamp(share, kSlowestPace, 1.0);
    }
    if (pace == pace_) return;
    anchor_ = clockTime(now);
    anchorClock_ = now;
    pace_ = pace;
}

void CompositionPlayer::setRate(float rate) {
    if (!std::isfinite(rate)) rate = 0;
    const double at = currentTime();
    const bool soundLed = readiness_ == Readiness::ready && soundLeads() && !awaitingFirstPicture_ && !handingOver_;
    const float before = rate_;
    rate_ = rate;
    if (readiness_ != Readiness::ready) return;
    if (rate == 0) {
        // Play stops on the picture showing, not between it and the next.
        anchor_ = runShown_.value_or(at);
        endRun();
        pictureWorker_.halt();
        return;
    }
    if (soundLed && soundLeads() && rate != before) {
        changeSpeed();
        return;
    }
    begin(at);
}

void CompositionPlayer::changeSpeed() {
    const double heard = sound_->played();
    const double kept = sound_->dropUnsent();
    const double from = clamped(soundTimeAt(kept));
    std::erase_if(soundStretches_, [&](const SoundStretch& stretch) { return stretch.heard >= kept; });
    while (soundStretches_.size() > 1 && soundStretches_[1].heard <= heard)
        soundStretches_.erase(soundStretches_.begin());
    soundStretches_.push_back({kept, from, rate_});
    pendingSound_.reset();
    mixing_ = Mixing{.from = from, .rate = rate_};
    soundWorker_.changeTempo(from, rate_);
    // Pictures drawn for the old rate give way to those drawn for the new one from the time heard;
    // the one showing stays until they come.
    frames_.clear();
    ++request_;
    const double now = currentTime();
    pictureWorker_.setPlayhead(now);
    pictureWorker_.draw(request_, renderer_, now, rate_);
}

void CompositionPlayer::begin(double from) {
    anchor_ = clamped(from);
    anchorClock_ = clock_.now();
    awaitingFirstPicture_ = true;
    endRun();
    // Nothing more is drawn with the item handed over (or with the renderer a new drawing size
    // replaces): the run begins once the new one opens.
    if (handingOver_) return;
    pictureWorker_.setPlayhead(anchor_);
    pictureWorker_.draw(request_, renderer_, anchor_, rate_);
    if (soundLeads()) {
        // Mixed ahead now (or already, while the player rested here), heard from the first
        // picture on.
        soundStretches_ = {{0, anchor_, rate_}};
        mixing_ = Mixing{.from = anchor_, .rate = rate_};
        soundWorker_.start(renderer_, mix_, anchor_, rate_);
    }
    pumpTimer_ = clock_.after(kPumpInterval, [this] { pump(); });
}

void CompositionPlayer::seek(double seconds, double tolerance) {
    if (!std::isfinite(seconds)) return;
    if (readiness_ != Readiness::ready) {
        anchor_ = std::max(0.0, seconds);
        return;
    }
    if (rate_ != 0) {
        begin(seconds);
        return;
    }
    anchor_ = clamped(seconds);
    ++request_;
    if (handingOver_) return;
    pictureWorker_.draw(request_, renderer_, anchor_, 0, tolerance);
}

void CompositionPlayer::redraw() {
    if (readiness_ == Readiness::ready && rate_ == 0) seek(anchor_, 0);
}

void CompositionPlayer::setAudioMix(std::optional<AudioMix> mix) {
    mix_ = mix ? std::make_shared<const AudioMix>(std::move(*mix)) : nullptr;
    if (readiness_ != Readiness::ready) return;
    // Sound already mixed ahead was made with the old mix: mix again from what is heard now, or
    // at rest ready it again, so that play finds the new mix's sound waiting (a video's mix comes
    // once it has opened).
    if (soundLeads())
        begin(currentTime());
    else if (rate_ == 0 && !awaitingFirstPicture_)
        readySound();
}

void CompositionPlayer::setScale(double scale) {
    if (!std::isfinite(scale) || scale <= 0) return;
    scale = std::min(scale, 1.0);
    if (scale == scale_) return;
    scale_ = scale;
    // Loading too: a viewer lays itself out as its video opens, and the item opening was asked
    // for at the size before.
    if (!content_ || (readiness_ != Readiness::ready && readiness_ != Readiness::loading)) return;
    // Decoded pictures do not depend on the size they are drawn at: the item is handed over to
    // itself opened at the new size, which takes over the decoders where they stand, so that the
    // moment showing is drawn again, and play goes on, without decoding from a key picture (for a
    // large video far from one, seconds that play would wait). Until it opens nothing is drawn
    // with the renderer it replaces, whose decoders it takes.
    if (renderer_) handingOver_ = true;
    pictureWorker_.open(item_, *content_, scale_, renderer_);
}

void CompositionPlayer::goOn() {
    const double now = currentTime();
    const double frame = renderer_->settings().frameDuration.seconds();
    const bool forward = rate_ > 0;
    double from = now;
    const std::optional<double> last = !frames_.empty() ? std::optional(frames_.back().time) : runShown_;
    if (last && std::isfinite(*last) && std::isfinite(frame) && frame > 0) {
        // Forward from the start of the frame after the last one of the item before (reckoned as
        // the renderer reckons frame starts); backward from that last one, before which it goes on.
        const double next = (std::floor(*last / frame + 1e-6) + 1) * frame;
        from = forward ? std::max(now, next) : std::min(now, *last);
    }
    // Pictures of the item before still on their way are not shown after those of the new one.
    ++request_;
    pictureWorker_.setPlayhead(now);
    pictureWorker_.draw(request_, renderer_, clamped(from), rate_);
    if (soundLeads()) {
        // The output plays on with what it has; the new item's sound follows on from there.
        const double handed = soundTimeAt(sound_->played() + sound_->queued());
        pendingSound_.reset();
        mixing_ = Mixing{.from = handed, .rate = rate_};
        soundWorker_.start(renderer_, mix_, handed, rate_);
    }
}

void CompositionPlayer::endRun() {
    runShown_.reset();
    ++request_;
    stillsFrom_ = request_ + 1;
    frames_.clear();
    pumpTimer_.cancel();
    pendingSound_.reset();
    sound_->stop();
    readySound();
}

void CompositionPlayer::readySound() {
    if (!renderer_ || handingOver_ || (rate_ != 0 && !soundLeads())) {
        soundWorker_.stop();
        return;
    }
    soundWorker_.start(renderer_, mix_, anchor_, rate_ == 0 ? 1 : rate_);
}

void CompositionPlayer::drawn(Drawn frame) {
    if (rate_ == 0) {
        // Every still drawn since the last run shows, older ones too: while seeks come faster
        // than pictures, each finished picture is still the nearest one to show.
        if (frame.request >= stillsFrom_) show(frame.time, frame.picture);
        // Where the last seek came to rest: play from here finds its sound ready.
        if (frame.request == request_) readySound();
        return;
    }
    if (frame.request != request_) return;
    if (awaitingFirstPicture_) {
        // Going back, the first picture is the frame before the one showing: the run starts from
        // it, shown at once, rather than a frame's time after it came.
        if (rate_ < 0) anchor_ = std::min(anchor_, frame.time);
        startClock();
    }
    frames_.push_back(std::move(frame));
}

void CompositionPlayer::startClock() {
    awaitingFirstPicture_ = false;
    anchorClock_ = clock_.now();
    pace_ = 1;
    if (soundLeads()) sound_->start();
}

void CompositionPlayer::pump() {
    pumpTimer_ = clock_.after(kPumpInterval, [this] { pump(); });
    // A run that yields no picture (every frame failing, or drawing starved of the cores) moves
    // on after a while all the same; where the sound does not lead it is held near the picture it
    // set out from, which still shows, as it would be near a picture of its own.
    if (awaitingFirstPicture_ && clock_.now() - anchorClock_ >= kFirstPictureWait) {
        runShown_ = anchor_;
        startClock();
    }
    if (soundLeads() && !awaitingFirstPicture_) feedSound();
    if (!soundLeads() && !awaitingFirstPicture_) {
        holdClock();
        paceToPictures();
    }
    const double now = currentTime();
    pictureWorker_.setPlayhead(now);
    const bool forward = rate_ > 0;
    const auto due = [&](const Drawn& frame) { return forward ? frame.time <= now : frame.time >= now; };
    // The run's first picture is due from its start, where the time heard waits for the run's
    // first sound: it shows once a sample of that sound is heard, as every later picture shows
    // with its sound, rather than a device's latency before it. A sample, not any time at all:
    // the server's account of a run not yet heard may come out a rounding above its start.
    const bool heard = !soundLeads() || runShown_ || sound_->played() >= 1.0 / SoundOutput::kRate;
    // The newest frame that is due is shown; older due frames are late and dropped.
    std::optional<Drawn> shown;
    while (heard && !frames_.empty() && due(frames_.front())) {
        shown = std::move(frames_.front());
        frames_.pop_front();
        pictureWorker_.taken();
    }
    if (shown) {
        runShown_ = shown->time;
        show(shown->time, shown->picture);
    }
}

void CompositionPlayer::feedSound() {
    if (mixing_.finished) return;
    const std::uint64_t end = mixFramesToEnd();
    // Keep the output filled a little ahead; what it cannot take yet waits for the next pump.
    for (int chunks = 0; chunks < 8; ++chunks) {
        if (mixing_.written >= end) {
            // The worker mixes silence on past the end; the output is told instead that there is
            // no more, or it would hold back a last stretch shorter than it waits for to play.
            mixing_.finished = true;
            pendingSound_.reset();
            sound_->finish();
            return;
        }
        if (!pendingSound_) {
            pendingSound_ = soundWorker_.take();
            pendingOffset_ = 0;
            if (!pendingSound_) return;
        }
        const std::size_t left = static_cast<std::size_t>(end - mixing_.written) * SoundOutput::kChannels;
        const std::span<const float> rest = std::span<const float>(*pendingSound_).subspan(pendingOffset_);
        const std::size_t written = sound_->write(rest.first(std::min(rest.size(), left)));
        pendingOffset_ += written;
        mixing_.written += written / SoundOutput::kChannels;
        if (pendingOffset_ < pendingSound_->size() && mixing_.written < end) return;
        if (pendingOffset_ >= pendingSound_->size()) pendingSound_.reset();
    }
}

std::uint64_t CompositionPlayer::mixFramesToEnd() const {
    // A day of sound bounds the count, and an end not after the start (or not a number) is there.
    constexpr double kLongest = 86400.0 * SoundOutput::kRate;
    const double end = secondsOf(renderer_->composition().duration());
    const double frames = std::round((end - mixing_.from) / mixing_.rate * SoundOutput::kRate);
    if (!(frames > 0)) return 0;
    return static_cast<std::uint64_t>(std::min(frames, kLongest));
}

double CompositionPlayer::bufferedSound() {
    if (!soundLeads()) return 0;
    const double pending = pendingSound_ ? static_cast<double>(pendingSound_->size() - pendingOffset_) /
                                               (SoundOutput::kChannels * SoundOutput::kRate)
                                         : 0;
    return sound_->queued() + pending + soundWorker_.ready();
}

void CompositionPlayer::show(double time, const std::shared_ptr<const graphics::PixelBuffer>& picture) {
    shownTime_ = time;
    if (frameHandler_) frameHandler_(picture);
}

}  // namespace tarvi
