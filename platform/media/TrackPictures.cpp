#include "platform/media/TrackPictures.h"

namespace tarvi {

TrackPictures::TrackPictures(const CompositionTrack& track, DecoderCache& decoders, std::uint64_t client)
    : track_(track), decoders_(decoders), client_(client) {}

std::optional<graphics::Image> TrackPictures::at(double time, double tolerance, VideoDecoder::Threading threading) {
    const TrackSegment* segment = track_.segmentAt(ticksOf(time));
    if (segment == nullptr) return std::nullopt;
    const double seconds = secondsOf(segment->sourceStart) + (time - secondsOf(segment->target.start));
    std::lock_guard guard(lock_);
    std::shared_ptr<const DecodedPicture> picture =
        decoders_.acquire(client_, track_.id, segment->file, threading)->at(seconds, tolerance);
    if (!picture) return std::nullopt;
    if (picture != shown_) {
        shownImage_ = imageOf(picture);
        shown_ = std::move(picture);
    }
    return shownImage_;
}

}  // namespace tarvi
