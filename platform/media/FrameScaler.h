#pragma once

#include <optional>

#include "platform/media/Asset.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/VideoFrame.h"

namespace tarvi {

// Turns decoded pictures into plain frames of one layout: scaled to fit a size (keeping their
// shape, never enlarged) and, when asked, stood upright by the track's orientation. Keeps its
// scaling context between pictures of the same size. One scaler belongs to one thread at a time.
class FrameScaler {
public:
    struct Options {
        PixelLayout layout = PixelLayout::bgra;
        bool applyOrientation = true;
        // The box the shown picture must fit in; nothing keeps the natural size.
        std::optional<PixelSize> maximumSize;
    };

    FrameScaler(const VideoTrackInfo& track, Options options);

    // The size of the frames made: the shown size fitted into the box.
    PixelSize outputSize() const { return output_; }

    VideoFrame convert(const AVFrame& picture, double time);

    // The largest size of the given shape that fits in the box, each side at least 1.
    static PixelSize fitted(PixelSize size, PixelSize box);

private:
    Options options_;
    Orientation orientation_;
    PixelSize output_;
    ffmpeg::ScaleContextPtr scale_;
};

}  // namespace tarvi
