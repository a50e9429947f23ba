#pragma once

#include <cstdint>

namespace tarvi::graphics {

// An sRGB colour with straight (not premultiplied) components from 0 to 1.
struct Rgba {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // The colour as one premultiplied ARGB32 pixel (components clamped to 0…1).
    std::uint32_t premultipliedPixel() const;

    bool operator==(const Rgba&) const = default;
};

}  // namespace tarvi::graphics
