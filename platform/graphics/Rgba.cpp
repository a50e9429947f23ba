/*
 * Turns a straight colour into a premultiplied pixel, reading non-finite components as 0; colours
 * are multiplied by the clamped alpha before rounding, so none exceeds the alpha byte.
 */
#include "platform/graphics/Rgba.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/PixelBuffer.h"

namespace tarvi::graphics {

std::uint32_t Rgba::premultipliedPixel() const {
    const auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    const double a = unit(alpha);
    const auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
    return Pixel::pack(byte(a), byte(unit(red) * a), byte(unit(green) * a), byte(unit(blue) * a));
}

}  // namespace tarvi::graphics
