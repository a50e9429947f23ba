/*
 * Serves a video's picture at a requested time from two sources: a forward decoder while requests
 * follow each other closely, and cached single stills when they jump. frame() chooses between them
 * by comparing the time with the last one asked for and with the picture the decoder side holds.
 * It keeps the lock throughout, and the private methods count on that. Media errors turn into a
 * missing picture or a zero length instead of reaching the caller.
 */
#include "core/Playbooks/Footage.h"

#include <cmath>
#include <cstring>

#include "platform/media/Asset.h"
#include "platform/media/FrameReader.h"
#include "platform/media/FrameScaler.h"
#include "platform/media/MediaError.h"
#include "platform/media/VideoDecoder.h"

namespace tarvi {
namespace {

constexpr double kFollowWindow = 0.2;
constexpr double kReadOn = 1.5;
constexpr double kTimeSlack = 0.001;
constexpr double kStartBefore = 0.1;
constexpr double kStillRate = 30;

// A decoded frame as a picture: its rows copied into a pixel buffer. Video is opaque.
graphics::Image pictureOf(const VideoFrame& frame) {
    graphics::PixelBuffer pixels(frame.width, frame.height);
    if (pixels.empty()) return {};
    // Copied row by row, four bytes a pixel, so the two buffers need not space their rows alike.
    for (int y = 0; y < frame.height; ++y) std::memcpy(pixels.row(y), frame.row(y), static_cast<std::size_t>(frame.width) * 4);
    pixels.setOpaque(true);
    return graphics::Image(std::move(pixels));
}

std::size_t stillBytes(const graphics::Image& image) {
    const graphics::Rect e = image.extent();
    return e.isEmpty() ? 0 : static_cast<std::size_t>(e.width * e.height * 4);
}

// Unscaled, turned as the track says the camera was held: a phone's movie is stored sideways.
FrameScaler::Options upright() {
    FrameScaler::Options options;
    options.layout = PixelLayout::bgra;
    options.applyOrientation = true;
    return options;
}

}  // namespace

// The forward decoder and its converter, started at a time.
struct Footage::Sequential {
    // Declared before the scaler because members are built in this order and the scaler needs the
    // decoder's track.
    VideoDecoder decoder;
    FrameScaler scaler;
    explicit Sequential(const Path& file)
        : decoder(file, VideoDecoder::Threading::frames), scaler(decoder.track(), upright()) {}
};

Footage::Footage(Path file) : file_(std::move(file)) {}

Footage::~Footage() = default;

double Footage::length() {
    const std::lock_guard guard(lock_);
    if (!opened_) open();
    return length_;
}

std::size_t Footage::stillCount() const {
    const std::lock_guard guard(lock_);
    return stills_.size();
}

std::size_t Footage::readerStarts() const {
    const std::lock_guard guard(lock_);
    return starts_;
}

void Footage::open() {
    // Set before the attempt, so a file that cannot be loaded is not opened again at each request.
    opened_ = true;
    try {
        const Asset asset = Asset::load(file_);
        hasTrack_ = asset.video.has_value();
        length_ = std::isfinite(asset.duration) ? asset.duration : 0;
    } catch (const MediaError&) {
        hasTrack_ = false;
    }
}

void Footage::start(double t) {
    ++starts_;
    reader_.reset();
    current_.reset();
    upcoming_.reset();
    try {
        auto reader = std::make_unique<Sequential>(file_);
        // Starts a little early, but not below 0, because the picture showing at t usually begins
        // before t.
        reader->decoder.seek(std::max(t - kStartBefore, 0.0));
        reader_ = std::move(reader);
    } catch (const MediaError&) {
        reader_.reset();
    }
}

// Running out of frames, a media error and an empty picture all give nothing; frame() then stops
// reading and stays on the picture it has.
std::optional<Footage::Decoded> Footage::next() {
    if (!reader_) return std::nullopt;
    try {
        const AVFrame* frame = reader_->decoder.next();
        if (!frame) return std::nullopt;
        const double t = reader_->decoder.timeOf(frame);
        graphics::Image image = pictureOf(reader_->scaler.convert(*frame, t));
        if (image.isEmpty()) return std::nullopt;
        return Decoded{t, std::move(image)};
    } catch (const MediaError&) {
        return std::nullopt;
    }
}

std::optional<graphics::Image> Footage::still(double t) {
    // Times within the same thirtieth of a second share a still: 2.51 * 30 = 75.3 gives number 75,
    // as does 2.53.
    const double frames = std::floor(t * kStillRate);
    // A time with no frame number (not finite, or beyond what one holds) is asked for as 0.
    const long long key = std::isfinite(frames) && std::abs(frames) < 9e15 ? static_cast<long long>(frames) : 0;
    const auto found = stills_.find(key);
    if (found != stills_.end()) return found->second;
    std::optional<graphics::Image> image;
    try {
        if (!generator_) {
            FrameReader::Options options;
            options.picture = upright();
            options.toleranceBefore = 1.0 / 60;
            options.toleranceAfter = 1.0 / 60;
            generator_ = std::make_unique<FrameReader>(file_, options);
        }
        if (const auto frame = generator_->frame(std::isfinite(t) ? t : 0)) image = pictureOf(*frame);
    } catch (const MediaError&) {
        image.reset();
    }
    if (!image || image->isEmpty()) {
        // A still that fails falls back on the decoder's current picture. The failure is not
        // cached, so the same time is tried again when next asked for.
        if (current_) return current_->image;
        return std::nullopt;
    }
    std::size_t held = 0;
    for (const auto& [number, picture] : stills_) held += stillBytes(picture);
    // The whole cache is emptied at either limit. A 1920 by 1080 picture takes 8294400 bytes, so
    // six fit in kStillBytes and the seventh clears them.
    if (stills_.size() >= kStillLimit || held + stillBytes(*image) > kStillBytes) stills_.clear();
    stills_.emplace(key, *image);
    return image;
}

void Footage::countBytes() {
    std::size_t total = 0;
    for (const auto& [number, picture] : stills_) total += stillBytes(picture);
    if (current_) total += stillBytes(current_->image);
    if (upcoming_) total += stillBytes(upcoming_->image);
    // Published as one atomic store, so bytes() can read it while another thread holds the lock to
    // decode.
    bytes_.store(total);
}

std::optional<graphics::Image> Footage::frame(double t) {
    const std::lock_guard guard(lock_);
    if (!opened_) open();
    if (!hasTrack_) return std::nullopt;
    // After a request at 10.0, one at 10.15 follows and may start the decoder. One at 11.0 does
    // not, yet it is still read on to when the current picture is at 9.98, since that reaches to
    // 11.48.
    const bool follows = asked_ && *asked_ - kTimeSlack <= t && t <= *asked_ + kFollowWindow;
    const bool keepReading = reader_ && current_ && current_->t <= t + kTimeSlack && t <= current_->t + kReadOn;
    if (!keepReading) {
        if (!follows) {
            std::optional<graphics::Image> picture = still(t);
            asked_ = t;
            countBytes();
            return picture;
        }
        start(t);
    }
    const double target = t + kTimeSlack;
    // Reads until a picture lies beyond the target, as only then is the current one known to be
    // the last at or before it. With pictures at 0, 0.04 and 0.08 and t = 0.05, the one at 0.04
    // becomes current and 0.08 waits for a later request.
    while (true) {
        while (upcoming_ && upcoming_->t <= target) {
            current_ = std::move(upcoming_);
            // A moved-from optional still holds a value, so without the reset this loop would not
            // end.
            upcoming_.reset();
        }
        if (upcoming_) break;
        upcoming_ = next();
        if (!upcoming_) break;
    }
    std::optional<graphics::Image> result;
    if (current_) {
        result = current_->image;
    } else if (upcoming_) {
        // Nothing starts at or before t, so the first picture after it is shown.
        result = upcoming_->image;
    }
    asked_ = t;
    countBytes();
    return result;
}

}  // namespace tarvi
