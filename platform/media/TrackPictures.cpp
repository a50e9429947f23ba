#include "platform/media/TrackPictures.h"

#include <cmath>

namespace tarvi {

TrackPictures::TrackPictures(const CompositionTrack& track, DecoderCache& decoders, std::uint64_t client)
    : track_(track), decoders_(decoders), client_(client) {}

std::optional<graphics::Image> TrackPictures::at(double time, double tolerance, VideoDecoder::Threading threading,
                                                 std::optional<double> nextFrom,
                                                 VideoDecoder::Deblocking deblocking) {
    const TrackSegment* segment = track_.segmentAt(ticksOf(time));
    if (segment == nullptr) return std::nullopt;
    const auto sourceTime = [segment](double at) {
        return secondsOf(segment->sourceStart) + (at - secondsOf(segment->target.start));
    };
    // Only a next time in the same cut reads on in the same file; past it the reader may come
    // back to this file anywhere.
    std::optional<double> sourceNextFrom;
    if (nextFrom && std::isfinite(*nextFrom) && track_.segmentAt(ticksOf(*nextFrom)) == segment)
        sourceNextFrom = sourceTime(*nextFrom);
    std::lock_guard guard(lock_);
    const auto decoder = decoders_.acquire(client_, track_.id, segment->file, threading, deblocking);
    std::shared_ptr<const DecodedPicture> picture = decoder->at(sourceTime(time), tolerance, sourceNextFrom);
    if (!picture) return std::nullopt;
    if (picture != shown_) {
        shownImage_ = imageOf(picture);
        shown_ = std::move(picture);
    }
    return shownImage_;
}

}  // namespace tarvi
