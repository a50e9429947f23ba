#include "platform/media/InkLayers.h"

#include <algorithm>
#include <cmath>

#include "platform/media/PictureConversion.h"

namespace tarvi::InkLayers {

namespace {

using graphics::PixelBox;
using graphics::Rect;

// The area as a box of the picture's rows counted from the top, rounded out to whole pixels and
// whole chroma blocks, inside the picture.
PixelBox boxOf(const Rect& area, const AVFrame& picture) {
    const double width = picture.width, height = picture.height;
    // Held inside the picture before the conversions; a NaN edge makes the box empty.
    const auto held = [](double value, double last) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, last); };
    const auto left = static_cast<int>(std::floor(held(area.x, width)));
    const auto top = static_cast<int>(std::floor(held(height - area.maxY(), height)));
    const auto right = static_cast<int>(std::ceil(held(area.maxX(), width)));
    const auto bottom = static_cast<int>(std::ceil(held(height - area.y, height)));
    const auto evenUp = [](int value, int last) { return std::min(value + value % 2, last); };
    return {left - left % 2, top - top % 2, evenUp(right, picture.width), evenUp(bottom, picture.height)};
}

}  // namespace

void lay(const std::vector<graphics::InkLayer>& layers, AVFrame& picture) {
    for (const graphics::InkLayer& layer : layers) {
        const PixelBox box = boxOf(layer.area, picture);
        if (box.isEmpty()) continue;
        const Rect drawn{double(box.left), double(picture.height - box.bottom), double(box.width()), double(box.height())};
        PictureConversion::layOntoEncoderPicture(layer.picture.render(drawn), box, picture);
    }
}

}  // namespace tarvi::InkLayers
