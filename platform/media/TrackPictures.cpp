#include "platform/media/TrackPictures.h"

#include <cstring>

namespace tarvi {

// Sequential reading of one file's picture track: keeps the picture showing and the next one.
class TrackPictures::FileReader {
public:
    explicit FileReader(const std::filesystem::path& file)
        : decoder_(file, VideoDecoder::Threading::frames),
          scaler_(decoder_.track(), {.layout = PixelLayout::bgra, .applyOrientation = false, .maximumSize = {}}) {}

    std::optional<graphics::Image> at(double seconds) {
        // Far enough ahead that decoding on costs more than a seek.
        constexpr double kReadOnLimit = 2.0;
        constexpr double kSlack = 0.0005;
        const bool behind = !hasCurrent_ || seconds < currentTime_ - kSlack;
        const double reach = hasAhead_ ? aheadTime_ : currentTime_;
        if (behind || seconds > reach + kReadOnLimit) restart(seconds);
        while (pullAhead() && aheadTime_ <= seconds + kSlack) {
            av_frame_unref(current_.get());
            av_frame_move_ref(current_.get(), ahead_.get());
            currentTime_ = aheadTime_;
            hasCurrent_ = true;
            hasAhead_ = false;
            picture_.reset();
        }
        // A time before the first picture the seek found shows that picture.
        if (!hasCurrent_ && hasAhead_) {
            av_frame_move_ref(current_.get(), ahead_.get());
            currentTime_ = aheadTime_;
            hasCurrent_ = true;
            hasAhead_ = false;
            picture_.reset();
        }
        if (!hasCurrent_) return std::nullopt;
        if (!picture_) picture_ = graphics::Image(std::make_shared<const graphics::PixelBuffer>(converted()));
        return picture_;
    }

private:
    void restart(double seconds) {
        decoder_.seek(seconds);
        av_frame_unref(current_.get());
        av_frame_unref(ahead_.get());
        hasCurrent_ = hasAhead_ = ended_ = false;
        picture_.reset();
    }

    bool pullAhead() {
        if (hasAhead_) return true;
        if (ended_) return false;
        AVFrame* next = decoder_.next();
        if (next == nullptr) {
            ended_ = true;
            return false;
        }
        aheadTime_ = decoder_.timeOf(next);
        av_frame_ref(ahead_.get(), next);
        hasAhead_ = true;
        return true;
    }

    graphics::PixelBuffer converted() {
        const VideoFrame frame = scaler_.convert(*current_, currentTime_);
        graphics::PixelBuffer pixels(frame.width, frame.height);
        for (int y = 0; y < frame.height; ++y)
            std::memcpy(pixels.row(y), frame.row(y), static_cast<std::size_t>(frame.width) * 4);
        pixels.setOpaque(true);
        return pixels;
    }

    VideoDecoder decoder_;
    FrameScaler scaler_;
    ffmpeg::FramePtr current_ = ffmpeg::makeFrame();
    ffmpeg::FramePtr ahead_ = ffmpeg::makeFrame();
    double currentTime_ = 0;
    double aheadTime_ = 0;
    bool hasCurrent_ = false;
    bool hasAhead_ = false;
    bool ended_ = false;
    std::optional<graphics::Image> picture_;
};

TrackPictures::TrackPictures(const CompositionTrack& track) : track_(track) {}
TrackPictures::~TrackPictures() = default;

std::optional<graphics::Image> TrackPictures::at(double time) {
    const TrackSegment* segment = track_.segmentAt(ticksOf(time));
    if (segment == nullptr) return std::nullopt;
    const double seconds = secondsOf(segment->sourceStart) + (time - secondsOf(segment->target.start));
    std::lock_guard guard(lock_);
    auto& reader = readers_[segment->file];
    if (!reader) reader = std::make_unique<FileReader>(segment->file);
    return reader->at(seconds);
}

}  // namespace tarvi
