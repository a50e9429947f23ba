#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

#include "platform/graphics/Image.h"
#include "platform/media/Composition.h"
#include "platform/media/DecodedPicture.h"
#include "platform/media/DecoderCache.h"

namespace tarvi {

// The pictures of one composition picture track at composition times, read from its files by
// decoders of the cache that decode ahead. Pictures come as stored (not turned upright), their
// planes shared with the decoder, turned into pixels only where drawn. Thread-safe: one caller
// at a time reads, the others wait.
class TrackPictures {
public:
    // The track and the cache must outlive the reader; `client` is the reader's id in the cache.
    TrackPictures(const CompositionTrack& track, DecoderCache& decoders, std::uint64_t client);

    // The picture showing at composition time (seconds), or within `tolerance` of it the one
    // cheapest to reach, read by a decoder of that threading; nothing where the track has no span
    // or no picture. A reader that asks next for no time before `nextFrom` says so, and the
    // pictures that show only in between need not all be decoded. Throws MediaError when a file
    // cannot be read.
    std::optional<graphics::Image> at(double time, double tolerance = 0,
                                      VideoDecoder::Threading threading = VideoDecoder::Threading::frames,
                                      std::optional<double> nextFrom = std::nullopt,
                                      VideoDecoder::Deblocking deblocking = VideoDecoder::Deblocking::full);

    // Whether at() with that threading gives the picture at composition time (seconds) from
    // pictures decoded already, decoding nothing.
    bool holds(double time, VideoDecoder::Threading threading, VideoDecoder::Deblocking deblocking);

    // Has the decoder of that threading decode on to the picture at composition time (seconds)
    // while nobody waits, where it would have to go back to a key picture for it; stops what
    // was readied before.
    void readyAt(double time, VideoDecoder::Threading threading, VideoDecoder::Deblocking deblocking);
    // Stops decoding toward a time readied.
    void stopReadying();
    // Waits until decoding toward the time readied has ended; false when `stop` came first.
    bool awaitReadied(std::stop_token stop);
    // The decoder readyAt() set decoding toward a time, while it is open.
    std::shared_ptr<DecodeAhead> readying();

private:
    // The decoder that gives the file's picture at the source time with that threading.
    std::shared_ptr<DecodeAhead> decoderFor(const std::filesystem::path& file, double sourceTime,
                                            VideoDecoder::Threading threading, VideoDecoder::Deblocking deblocking);

    const CompositionTrack& track_;
    DecoderCache& decoders_;
    const std::uint64_t client_;
    std::mutex lock_;
    // The last picture handed out, kept as an image for the frames that show it again.
    std::shared_ptr<const DecodedPicture> shown_;
    graphics::Image shownImage_;
    // The decoder decoding toward a time readied, while it is open.
    std::weak_ptr<DecodeAhead> readying_;
};

}  // namespace tarvi
