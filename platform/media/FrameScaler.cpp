#include "platform/media/FrameScaler.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tarvi {

PixelSize FrameScaler::fitted(PixelSize size, PixelSize box) {
    if (size.width <= 0 || size.height <= 0) return {1, 1};
    const double scale = std::min({static_cast<double>(box.width) / size.width,
                                   static_cast<double>(box.height) / size.height, 1.0});
    // Both products lie between 0 and the natural side, so the conversion cannot overflow.
    const auto side = [&](int natural) { return std::max(1, static_cast<int>(std::lround(natural * scale))); };
    return {side(size.width), side(size.height)};
}

FrameScaler::FrameScaler(const VideoTrackInfo& track, Options options)
    : options_(options), orientation_(options.applyOrientation ? track.orientation : Orientation{}) {
    const PixelSize shown = options.applyOrientation ? track.displaySize() : track.naturalSize;
    output_ = options.maximumSize ? fitted(shown, *options.maximumSize) : shown;
}

VideoFrame FrameScaler::convert(const AVFrame& picture, double time) {
    // Scale in the stored orientation, then turn the small result: turning costs a pass over the
    // pixels, and this way it is done on the fewest.
    const bool swap = orientation_.swapsSides();
    const int width = swap ? output_.height : output_.width;
    const int height = swap ? output_.width : output_.height;
    const AVPixelFormat target = options_.layout == PixelLayout::bgra ? AV_PIX_FMT_BGRA : AV_PIX_FMT_RGB24;
    scale_.reset(sws_getCachedContext(scale_.release(), picture.width, picture.height,
                                      static_cast<AVPixelFormat>(picture.format), width, height, target,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scale_) throw std::bad_alloc();
    VideoFrame frame = VideoFrame::blank(width, height, options_.layout);
    frame.time = time;
    std::uint8_t* planes[4] = {frame.pixels.data(), nullptr, nullptr, nullptr};
    int strides[4] = {frame.stride, 0, 0, 0};
    sws_scale(scale_.get(), picture.data, picture.linesize, 0, picture.height, planes, strides);
    return oriented(frame, orientation_);
}

}  // namespace tarvi
