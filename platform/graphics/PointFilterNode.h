#pragma once

#include <functional>

#include "platform/graphics/ImageNode.h"
#include "platform/graphics/Image.h"

namespace tarvi::graphics {

// Straight colour components from 0 to 1 of one pixel, as a point filter sees and changes them.
struct Colour4 {
    float r, g, b, a;
};

// A filter that changes every pixel on its own, on straight colour; keeps the extent.
class PointFilterNode final : public ComputedNode {
public:
    using Map = std::function<void(Colour4&)>;
    PointFilterNode(Image input, Map map) : input_(std::move(input)), map_(std::move(map)) {}
    Rect extent() const override { return input_.extent(); }
    PixelBuffer renderArea(const Rect& area) const override;

    // Applies the map to every pixel of the buffer in place.
    static void apply(PixelBuffer& pixels, const Map& map);

private:
    Image input_;
    Map map_;
};

}  // namespace tarvi::graphics
