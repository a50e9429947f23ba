#include "app/Editor/Player/PlaybackCore.h"

#include <algorithm>
#include <cmath>

#include "platform/media/MediaTime.h"

namespace tarvi {

namespace {

// Stops are decided on the periodic reports, so they allow for the time between two of them.
constexpr double kStopMargin = 0.02;
// A playhead this near the end counts as at the end when play starts again.
constexpr double kEndMargin = 0.05;
// How far before the end a seek may go, so that the last frame is still a frame.
constexpr double kSeekMargin = 0.01;
// How far a skim may land from the asked time, so that hovering stays quick.
constexpr double kSkimTolerance = 0.1;
constexpr float kFastest = 8;
// Times this near a frame's start, for each second of it, are on it: a rounding apart.
constexpr double kOnFrame = 1e-12;

}  // namespace

PlaybackCore::PlaybackCore(MediaPlayer& player, Clock& clock, std::function<void(Field)> changed)
    : player_(player), clock_(clock), changed_(std::move(changed)) {
    player_.onReadiness([this](MediaPlayer::ItemNumber item, Readiness readiness) { itemReadiness(item, readiness); });
    nextReport_ = clock_.after(kReportInterval, [this] { report(); });
}

PlaybackCore::~PlaybackCore() { player_.onReadiness({}); }

PlaybackCore::Layout PlaybackCore::layoutOf(const Composition& composition) {
    Layout layout;
    for (const auto& track : composition.tracks()) layout.tracks.push_back(track.id);
    layout.duration = composition.duration();
    return layout;
}

bool PlaybackCore::takeVideo(const VideoComposition& composition) {
    box_ = composition.box;
    const FrameDuration frame = composition.video.frameDuration;
    assign(Field::frameRate, frameRate_,
           static_cast<double>(frame.timescale) / static_cast<double>(std::max<std::int64_t>(frame.value, 1)));
    layout_ = layoutOf(composition.asset);
    const double duration = secondsOf(composition.asset.duration());
    return std::isfinite(duration) && duration >= 0;
}

void PlaybackCore::load(VideoComposition composition, double at) {
    // A length that cannot form a span loads as an item that opens to nothing: the player
    // reports it failed and the playhead stays at 0.
    const bool usable = takeVideo(composition);
    const double duration = usable ? secondsOf(composition.asset.duration()) : 0;
    install(std::move(composition), TimeRange{0, duration}, usable ? at : 0);
}

void PlaybackCore::reload(VideoComposition composition, double at) {
    const bool playingOn = layout_ && player_.rate() != 0 && player_.readiness() == Readiness::ready &&
                           awaited_ == 0 && !beforeSkim_;
    if (!playingOn || !takeVideo(composition)) {
        load(std::move(composition), at);
        return;
    }
    // The reports go on moving the playhead from where play has got to; the rebuilt video's
    // span holds it from now on.
    assign(Field::span, span_, TimeRange{0, secondsOf(composition.asset.duration())});
    player_.handOver(std::move(composition));
}

void PlaybackCore::load(const Source& source, TimeRange clip, double at) {
    if (!std::isfinite(clip.lower) || !std::isfinite(clip.upper) || clip.lower > clip.upper) {
        unload();
        return;
    }
    if (source_ == source.id) {
        assign(Field::span, span_, clip);
        seek(at);
        return;
    }
    assign(Field::source, source_, source.id);
    layout_.reset();
    install(std::filesystem::path(source.path), clip, at);
}

void PlaybackCore::install(PlayerItem item, TimeRange span, double at) {
    const bool wasPlaying = player_.rate() != 0;
    player_.setRate(0);
    awaited_ = player_.replace(std::move(item));
    assign(Field::span, span_, span);
    const double start = frameStart(std::isnan(at) ? span.lower : std::min(span.upper, std::max(span.lower, at)));
    assign(Field::time, time_, start);
    awaitedTime_ = start;
    resumeAwaited_ = wasPlaying;
    readyDeadline_ = clock_.after(kReadyWait, [this] { awaited_ = 0; });
    if (player_.readiness() != Readiness::loading) itemReadiness(awaited_, player_.readiness());
}

void PlaybackCore::itemReadiness(MediaPlayer::ItemNumber item, Readiness readiness) {
    if (item == 0 || item != awaited_ || item != player_.item()) return;
    if (readiness == Readiness::loading) return;
    awaited_ = 0;
    readyDeadline_.cancel();
    if (readiness != Readiness::ready) return;
    seek(awaitedTime_);
    if (resumeAwaited_) play();
}

void PlaybackCore::unload() {
    // Nothing is left to play: play ends with the item rather than showing on over nothing.
    pause();
    player_.clear();
    awaited_ = 0;
    readyDeadline_.cancel();
    layout_.reset();
    assign(Field::source, source_, std::nullopt);
    assign(Field::time, time_, 0);
    assign(Field::span, span_, TimeRange{});
}

void PlaybackCore::refresh(Plan plan) {
    if (box_) box_->setPlan(std::move(plan));
    if (player_.rate() == 0 && layout_ && player_.item() != 0) player_.redraw();
}

bool PlaybackCore::remix(const VideoComposition& composition) {
    if (player_.item() == 0 || !layout_) return false;
    if (!(layoutOf(composition.asset) == *layout_)) return false;
    if (box_ && composition.box) box_->setPlan(*composition.box->plan());
    player_.setAudioMix(composition.audioMix);
    // The plan may show the paused moment otherwise (the video's first look comes this way).
    if (player_.rate() == 0) player_.redraw();
    return true;
}

void PlaybackCore::seek(double to) {
    beforeSkim_.reset();
    const double lo = span_.lower;
    const double hi = span_.upper;
    const double clamped = std::isnan(to) ? lo : std::min(std::max(lo, hi - kSeekMargin), std::max(lo, to));
    const double at = frameStart(clamped);
    assign(Field::time, time_, at);
    // Exactly there: a shot a command puts at the playhead begins at this very moment, and the
    // still must show it.
    player_.seek(at, 0);
}

double PlaybackCore::frameStart(double t) const {
    // A footage file's own frames are not the video's: its playhead stays where it was put.
    if (!layout_ || !std::isfinite(t) || !(frameRate_ > 0)) return t;
    // A hair of slack keeps a time a rounding short of a frame's start (a step of a frame) in it.
    const double index = std::floor(t * frameRate_ + 1e-6);
    if (!(index >= 0 && index < 9.0e15)) return t;
    // A time already on the start (the player's own, reckoned another way) stays as it is.
    const double start = index / frameRate_;
    return std::abs(t - start) <= kOnFrame * std::max(1.0, t) ? t : std::max(span_.lower, start);
}

void PlaybackCore::play(double from, double to) {
    seek(from);
    stopAt_ = to;
    play();
    readRate();
}

void PlaybackCore::playPause() {
    if (player_.item() == 0) return;
    endPendingSkim();
    if (player_.rate() == 0) {
        if (time_ >= span_.upper - kEndMargin) seek(span_.lower);
        play();
    } else {
        stopPlayer();
    }
    stopAt_.reset();
    readRate();
}

void PlaybackCore::pause() {
    stopPlayer();
    assign(Field::rate, rate_, 0);
}

void PlaybackCore::shuttle(bool forward) {
    if (player_.item() == 0) return;
    endPendingSkim();
    const float current = player_.rate();
    const bool sameDirection = forward ? current > 0 : current < 0;
    const float speed = sameDirection ? std::min(2 * std::abs(current), kFastest) : 1;
    stopAt_.reset();
    player_.setRate(forward ? speed : -speed);
    readRate();
}

void PlaybackCore::step(double seconds) {
    stopPlayer();
    assign(Field::rate, rate_, 0);
    seek(time_ + seconds);
}

void PlaybackCore::skim(double to) {
    skimmed_ = to;
    if (!beforeSkim_) {
        beforeSkim_ = time_;
        player_.setRate(0);
    }
    if (!std::isnan(to)) player_.seek(to, kSkimTolerance);
}

void PlaybackCore::endSkim() {
    if (!beforeSkim_) return;
    const double back = *beforeSkim_;
    beforeSkim_.reset();
    seek(back);
}

void PlaybackCore::beginScrub() {
    wasPlaying_ = player_.rate() != 0;
    player_.setRate(0);
}

void PlaybackCore::endScrub() {
    if (wasPlaying_) play();
    readRate();
}

void PlaybackCore::tick(double reported) {
    if (beforeSkim_) return;
    assign(Field::time, time_, std::isfinite(reported) ? reported : span_.lower);
    readRate();
    const double end = stopAt_.value_or(span_.upper);
    if (rate_ > 0 && time_ >= end - kStopMargin) {
        pause();
        stopAt_.reset();
    } else if (rate_ < 0 && time_ <= span_.lower + kStopMargin) {
        pause();
    }
}

void PlaybackCore::report() {
    nextReport_ = clock_.after(kReportInterval, [this] { report(); });
    // Like a platform player's periodic observer, only an open item in motion reports, so a
    // paused or opening item keeps the playhead where the last seek or load put it.
    if (player_.readiness() != Readiness::ready) return;
    if (player_.rate() == 0 && rate_ == 0) return;
    tick(player_.currentTime());
}

void PlaybackCore::endPendingSkim() {
    if (!beforeSkim_) return;
    beforeSkim_.reset();
    seek(skimmed_);
}

void PlaybackCore::play() { player_.setRate(1); }

void PlaybackCore::stopPlayer() {
    const bool moving = player_.rate() != 0;
    player_.setRate(0);
    if (!moving || beforeSkim_ || player_.readiness() != Readiness::ready) return;
    // The reports come a frame apart: the playhead takes the frame play stopped on, which the
    // paused picture shows, so that a shot put at the playhead is in force on that very frame,
    // as an export draws it.
    const double stopped = std::clamp(player_.currentTime(), span_.lower, std::max(span_.lower, span_.upper));
    const double at = frameStart(stopped);
    assign(Field::time, time_, at);
    if (at != stopped) player_.seek(at, 0);
}

void PlaybackCore::readRate() { assign(Field::rate, rate_, player_.rate()); }

template <typename Value>
void PlaybackCore::assign(Field which, Value& field, std::type_identity_t<Value> value) {
    if (value == field) return;
    field = std::move(value);
    changed_(which);
}

}  // namespace tarvi
