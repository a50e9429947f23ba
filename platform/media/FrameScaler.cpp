#include "platform/media/FrameScaler.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/media/ScalerRows.h"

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
    // Averaging over areas keeps small stills of large pictures free of aliasing.
    const int method = width < picture.width && height < picture.height ? SWS_AREA : SWS_BILINEAR;
    // The cached-context call frees the old context itself whenever it makes a new one.
    scale_.reset(sws_getCachedContext(scale_.release(), picture.width, picture.height,
                                      static_cast<AVPixelFormat>(picture.format), width, height, target, method,
                                      nullptr, nullptr, nullptr));
    if (!scale_) throw std::bad_alloc();
    SwsContext* context = scale_.get();
    // The picture's own colour matrix and range; files that do not say are taken as HD pictures
    // in BT.709 and smaller ones in BT.601, as players do.
    const int space = picture.colorspace != AVCOL_SPC_UNSPECIFIED ? picture.colorspace
                      : picture.height >= 720                     ? SWS_CS_ITU709
                                                                  : SWS_CS_DEFAULT;
    const int fullRange = picture.color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    sws_setColorspaceDetails(context, sws_getCoefficients(space), fullRange, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                             0, 1 << 16, 1 << 16);
    // Rows with room for the scaler's whole blocks, so that it writes every pixel and nothing
    // past the last row (see ScalerRows).
    VideoFrame frame = VideoFrame::blank(ScalerRows::roomFor(width), height, options_.layout);
    frame.width = width;
    frame.time = time;
    std::uint8_t* planes[4] = {frame.pixels.data(), nullptr, nullptr, nullptr};
    int strides[4] = {frame.stride, 0, 0, 0};
    sws_scale(scale_.get(), picture.data, picture.linesize, 0, picture.height, planes, strides);
    return oriented(frame, orientation_);
}

}  // namespace tarvi
