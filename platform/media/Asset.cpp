/*
 * Gathers the facts about a media file from FFmpeg's container and stream records: overall
 * duration, the first picture track and the first sound track. load() opens the file and hands it
 * to probe(), which fills an Asset; a track the file lacks stays empty. Times are converted from
 * FFmpeg's units to seconds.
 */
#include "platform/media/Asset.h"

#include <cmath>
#include <cstring>

#include "platform/graphics/PixelView.h"
#include "platform/media/MediaFile.h"

namespace tarvi {

PixelSize VideoTrackInfo::displaySize() const {
    return orientation.swapsSides() ? PixelSize{naturalSize.height, naturalSize.width} : naturalSize;
}

std::optional<std::string> VideoTrackInfo::undrawable() const {
    const auto [width, height] = naturalSize;
    if (width <= 0 || height <= 0) return "its pictures have no size that can be read";
    if (width > graphics::kLargestSide || height > graphics::kLargestSide)
        return "its pictures of " + std::to_string(width) + " × " + std::to_string(height) + " are larger than " +
               std::to_string(graphics::kLargestSide) + " pixels a side";
    return std::nullopt;
}

namespace {

double seconds(std::int64_t value, AVRational base) {
    return static_cast<double>(value) * av_q2d(base);
}

double rateOf(const AVStream* stream) {
    // The average rate comes first; a rate without a positive numerator and denominator counts as
    // unset and the next is tried.
    for (AVRational rate : {stream->avg_frame_rate, stream->r_frame_rate}) {
        if (rate.num > 0 && rate.den > 0) return av_q2d(rate);
    }
    return 0;
}

VideoTrackInfo videoTrack(const MediaFile& file, int index) {
    const AVStream* stream = file.stream(index);
    VideoTrackInfo track;
    track.stream = index;
    track.naturalSize = {stream->codecpar->width, stream->codecpar->height};
    track.nominalFrameRate = rateOf(stream);
    size_t size = 0;
    const std::uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // Nine 32-bit values need 36 bytes; with fewer the orientation keeps its default. They are
    // copied out because a byte pointer promises no alignment for int32.
    if (matrix && size >= 9 * sizeof(std::int32_t)) {
        std::int32_t values[9];
        std::memcpy(values, matrix, sizeof values);
        track.orientation = Orientation::fromDisplayMatrix(values);
    }
    return track;
}

SoundTrackInfo soundTrack(const MediaFile& file, int index, double containerDuration) {
    const AVStream* stream = file.stream(index);
    SoundTrackInfo track;
    track.stream = index;
    track.sampleRate = stream->codecpar->sample_rate;
    track.channels = stream->codecpar->ch_layout.nb_channels;
    // Measured from the file's origin: a stream starting at 1.5 s with an origin of 1 s gives 0.5.
    if (stream->start_time != AV_NOPTS_VALUE) track.start = seconds(stream->start_time, stream->time_base) - file.origin();
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        track.duration = seconds(stream->duration, stream->time_base);
    } else if (containerDuration > track.start) {
        // Without its own duration the track is taken to last to the container's end: 10 s with a
        // start of 0.5 gives 9.5.
        track.duration = containerDuration - track.start;
    }
    return track;
}

}  // namespace

Asset Asset::load(const std::filesystem::path& path) { return probe(MediaFile(path)); }

Asset Asset::probe(const MediaFile& file) {
    Asset asset;
    asset.path = file.path();
    const auto duration = file.context()->duration;
    if (duration != AV_NOPTS_VALUE && duration > 0) asset.duration = static_cast<double>(duration) / AV_TIME_BASE;
    if (auto index = file.firstVideoStream()) asset.video = videoTrack(file, *index);
    // asset.duration must be set by now, as soundTrack() falls back on it.
    if (auto index = file.firstSoundStream()) asset.sound = soundTrack(file, *index, asset.duration);
    return asset;
}

}  // namespace tarvi
