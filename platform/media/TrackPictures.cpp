#include "platform/media/TrackPictures.h"

#include <cmath>

namespace tarvi {

TrackPictures::TrackPictures(const CompositionTrack& track, DecoderCache& decoders, std::uint64_t client)
    : track_(track), decoders_(decoders), client_(client) {}

namespace {

// The source time a segment shows at composition time `at`.
double sourceTimeOf(const TrackSegment& segment, double at) {
    return secondsOf(segment.sourceStart) + (at - secondsOf(segment.target.start));
}

}  // namespace

std::optional<graphics::Image> TrackPictures::at(double time, double tolerance, VideoDecoder::Threading threading,
                                                 std::optional<double> nextFrom,
                                                 VideoDecoder::Deblocking deblocking) {
    const TrackSegment* segment = track_.segmentAt(ticksOf(time));
    if (segment == nullptr) return std::nullopt;
    const auto sourceTime = [segment](double at) { return sourceTimeOf(*segment, at); };
    // Only a next time in the same cut reads on in the same file; past it the reader may come
    // back to this file anywhere.
    std::optional<double> sourceNextFrom;
    if (nextFrom && std::isfinite(*nextFrom) && track_.segmentAt(ticksOf(*nextFrom)) == segment)
        sourceNextFrom = sourceTime(*nextFrom);
    std::lock_guard guard(lock_);
    const auto decoder = decoderFor(segment->file, sourceTime(time), threading, deblocking);
    std::shared_ptr<const DecodedPicture> picture = decoder->at(sourceTime(time), tolerance, sourceNextFrom);
    if (!picture) return std::nullopt;
    if (picture != shown_) {
        shownImage_ = imageOf(picture);
        shown_ = std::move(picture);
    }
    return shownImage_;
}

bool TrackPictures::holds(double time, VideoDecoder::Threading threading, VideoDecoder::Deblocking deblocking) {
    const TrackSegment* segment = track_.segmentAt(ticksOf(time));
    if (segment == nullptr) return true;
    std::lock_guard guard(lock_);
    const double sourceTime = sourceTimeOf(*segment, time);
    const auto decoder = decoders_.find(client_, track_.id, segment->file, threading, deblocking);
    const auto still = decoders_.find(client_, track_.id, segment->file, VideoDecoder::Threading::seeking,
                                      VideoDecoder::Deblocking::full);
    const auto decodesNothing = [sourceTime](const std::shared_ptr<DecodeAhead>& reader) {
        const std::optional<double> decodes = reader ? reader->readOnTo(sourceTime) : std::nullopt;
        return decodes && *decodes <= 0;
    };
    return decodesNothing(decoder) || decodesNothing(still);
}

void TrackPictures::readyAt(double time, VideoDecoder::Threading threading, VideoDecoder::Deblocking deblocking) {
    stopReadying();
    const TrackSegment* segment = track_.segmentAt(ticksOf(time));
    if (segment == nullptr) return;
    std::lock_guard guard(lock_);
    const double sourceTime = sourceTimeOf(*segment, time);
    const auto decoder = decoders_.acquire(client_, track_.id, segment->file, threading, deblocking);
    if (decoder->readOnTo(sourceTime)) return;
    decoder->readyAt(sourceTime);
    readying_ = decoder;
}

void TrackPictures::stopReadying() {
    std::lock_guard guard(lock_);
    if (const auto decoder = readying_.lock()) decoder->stopReadying();
    readying_.reset();
}

bool TrackPictures::awaitReadied(std::stop_token stop) {
    std::shared_ptr<DecodeAhead> decoder;
    {
        // Not held while waiting: a reader of the track would wait as long.
        std::lock_guard guard(lock_);
        decoder = readying_.lock();
    }
    return !decoder || decoder->awaitReadied(stop);
}

std::shared_ptr<DecodeAhead> TrackPictures::readying() {
    std::lock_guard guard(lock_);
    return readying_.lock();
}

std::shared_ptr<DecodeAhead> TrackPictures::decoderFor(const std::filesystem::path& file, double sourceTime,
                                                      VideoDecoder::Threading threading,
                                                      VideoDecoder::Deblocking deblocking) {
    if (threading == VideoDecoder::Threading::seeking)
        return decoders_.acquire(client_, track_.id, file, threading, deblocking);
    // A run reads on where its own decoder can; else where a still was just shown (or stepped
    // back to), from the still maker's decoder, which holds the pictures just before it and reads
    // on after it: a run starting from rest either way decodes nothing again. The still maker's
    // pictures are whole, so they serve any run; a run's may lack the loop filter, so they never
    // serve a still.
    // Of the two, the one with less to decode.
    auto run = decoders_.find(client_, track_.id, file, threading, deblocking);
    auto still = decoders_.find(client_, track_.id, file, VideoDecoder::Threading::seeking,
                                VideoDecoder::Deblocking::full);
    const std::optional<double> runDecodes = run ? run->readOnTo(sourceTime) : std::nullopt;
    const std::optional<double> stillDecodes = still ? still->readOnTo(sourceTime) : std::nullopt;
    if (stillDecodes && (!runDecodes || *stillDecodes < *runDecodes)) return still;
    return run ? run : decoders_.acquire(client_, track_.id, file, threading, deblocking);
}

}  // namespace tarvi
