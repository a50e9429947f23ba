/*
 * Renders the input and runs the filter's pass over the result in place; also holds the
 * byte-to-float table that `apply` reads.
 */
#include "platform/graphics/PointFilterNode.h"

namespace tarvi::graphics {

// Built once, on the first call, even if several threads arrive together; byte 51 maps to about
// 0.2.
const std::array<float, 256>& PointFilterNode::unitBytes() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<float>(i) / 255.0f;
        return t;
    }();
    return table;
}

Image PointFilterNode::withPass(Image input, Pass pass, Alpha alpha) {
    if (input.isEmpty()) return input;
    return Image(std::make_shared<const PointFilterNode>(std::move(input), std::move(pass), alpha));
}

PixelBuffer PointFilterNode::renderArea(const Rect& area) const {
    PixelBuffer pixels = input_.render(area);
    pass_(pixels);
    return pixels;
}

}  // namespace tarvi::graphics
