#pragma once

#include <filesystem>
#include <optional>

#include "platform/media/FrameScaler.h"
#include "platform/media/VideoDecoder.h"

namespace tarvi {

// Single pictures of a file's first picture track at chosen source times, as plain frames. With a
// tolerance it answers the first picture it meets within it (often a key picture, so little is
// decoded); without one, the picture showing at the time. One reader belongs to one thread at a
// time; make one per thread for parallel work. On a thread marked PlaybackFirst::GivingWay it waits
// between two pictures while a player claims the cores.
class FrameReader {
public:
    struct Options {
        FrameScaler::Options picture;
        double toleranceBefore = 0;  // seconds
        double toleranceAfter = 0;
    };

    // Throws MediaError when the file cannot be read or has no picture track.
    FrameReader(const std::filesystem::path& file, Options options);

    const VideoTrackInfo& track() const { return decoder_.track(); }

    // The picture at the time (seconds of source time), or nothing when the track has none there
    // (past its end). Throws MediaError on a read error.
    std::optional<VideoFrame> frame(double seconds);

private:
    // Seeks so that the first picture pulled starts no later than `latest` when the track has
    // one; answers that first picture. Pictures nobody refers to that end before `earliest` are
    // not decoded on the way.
    AVFrame* seekBefore(double target, double earliest, double latest);
    // The decoder's next picture, once play that comes first lets this thread go on.
    AVFrame* nextPicture();

    VideoDecoder decoder_;
    FrameScaler scaler_;
    Options options_;
    ffmpeg::FramePtr earlier_ = ffmpeg::makeFrame();
};

}  // namespace tarvi
