#pragma once

#include <functional>

#include "platform/graphics/ImageNode.h"
#include "platform/graphics/Image.h"

namespace tarvi::graphics {

// The colour components from 0 to 1 of one pixel, as a point filter sees and changes them.
struct Colour4 {
    float r, g, b, a;
};

// A filter that changes every pixel on its own; keeps the extent. It sees straight colour
// (the result is clamped and premultiplied again), or the premultiplied components as they are
// (the result only clamped to 0…1, so colour may exceed alpha, as additive layers want).
class PointFilterNode final : public ComputedNode {
public:
    using Map = std::function<void(Colour4&)>;
    enum class Components { straight, premultiplied };
    PointFilterNode(Image input, Map map, Components components = Components::straight)
        : input_(std::move(input)), map_(std::move(map)), components_(components) {}
    Rect extent() const override { return input_.extent(); }
    PixelBuffer renderArea(const Rect& area) const override;

    // Applies the map to every pixel of the buffer in place.
    static void apply(PixelBuffer& pixels, const Map& map, Components components = Components::straight);

private:
    Image input_;
    Map map_;
    Components components_;
};

}  // namespace tarvi::graphics
