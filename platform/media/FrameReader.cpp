#include "platform/media/FrameReader.h"

#include <cmath>

namespace tarvi {

namespace {
// Picture times are rationals turned into doubles; this absorbs the rounding.
constexpr double slack = 1e-6;
}  // namespace

FrameReader::FrameReader(const std::filesystem::path& file, Options options)
    : decoder_(file, VideoDecoder::Threading::slices),
      scaler_(decoder_.track(), options.picture),
      options_(options) {}

std::optional<VideoFrame> FrameReader::frame(double seconds) {
    if (!std::isfinite(seconds)) return std::nullopt;
    const double earliest = seconds - options_.toleranceBefore - slack;
    const double latest = seconds + options_.toleranceAfter + slack;
    // The latest key picture not after the window's end: when it lies inside the window it is the
    // answer at the cost of one picture.
    decoder_.seek(seconds + options_.toleranceAfter);
    bool haveEarlier = false;
    double earlierTime = 0;
    while (AVFrame* picture = decoder_.next()) {
        const double time = decoder_.timeOf(picture);
        if (time >= earliest && time <= latest) return scaler_.convert(*picture, time);
        if (time > latest) {
            // The track jumps over the window: the picture showing at the time is the one before.
            if (haveEarlier) return scaler_.convert(*earlier_, earlierTime);
            return scaler_.convert(*picture, time);
        }
        av_frame_unref(earlier_.get());
        av_frame_move_ref(earlier_.get(), picture);
        haveEarlier = true;
        earlierTime = time;
    }
    // The last picture shows until the track ends.
    if (haveEarlier && seconds < decoder_.asset().duration) return scaler_.convert(*earlier_, earlierTime);
    return std::nullopt;
}

}  // namespace tarvi
