#include "platform/media/FrameReader.h"

#include <algorithm>
#include <cmath>

#include "platform/media/PlaybackFirst.h"

namespace tarvi {

namespace {

// Picture times are rationals turned into doubles; this absorbs the rounding.
constexpr double slack = 1e-6;

// A tolerance as a finite number of seconds (a day at most); NaN and negatives are none.
double heldTolerance(double seconds) { return seconds > 0 ? std::min(seconds, 86400.0) : 0.0; }

}  // namespace

FrameReader::FrameReader(const std::filesystem::path& file, Options options)
    : decoder_(file, VideoDecoder::Threading::slices), scaler_(decoder_.track(), options.picture), options_(options) {
    options_.toleranceBefore = heldTolerance(options.toleranceBefore);
    options_.toleranceAfter = heldTolerance(options.toleranceAfter);
}

std::optional<VideoFrame> FrameReader::frame(double seconds) {
    if (!std::isfinite(seconds)) return std::nullopt;
    const double earliest = seconds - options_.toleranceBefore - slack;
    const double latest = seconds + options_.toleranceAfter + slack;
    bool haveEarlier = false;
    double earlierTime = 0;
    for (AVFrame* picture = seekBefore(seconds + options_.toleranceAfter, earliest, latest); picture;
         picture = nextPicture()) {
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

AVFrame* FrameReader::seekBefore(double target, double earliest, double latest) {
    // The latest key picture not after the target: when it lies inside the window it is the
    // answer at the cost of one picture. Containers without an index (transport streams) place
    // a seek by searching, which can land after the window or past the last key picture; then
    // step back further, doubling the step, down to the start.
    for (double back = 0;; back = std::max(1.0, back * 2)) {
        decoder_.seek(target - back);
        // Far from its key picture the window is reached for a fraction of the decoding.
        decoder_.skipUnseenBefore(earliest);
        AVFrame* first = nextPicture();
        if ((first && decoder_.timeOf(first) <= latest) || !(target - back > 0)) return first;
    }
}

AVFrame* FrameReader::nextPicture() {
    PlaybackFirst::giveWay();
    return decoder_.next();
}

}  // namespace tarvi
