#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/graphics/PixelBuffer.h"

namespace tarvi::graphics::testing {

// A buffer of one premultiplied colour.
inline PixelBuffer filled(int width, int height, std::uint32_t pixel) {
    PixelBuffer pixels(width, height);
    for (auto& p : pixels.pixels()) p = pixel;
    return pixels;
}

inline std::string channels(std::uint32_t p) {
    return "a" + std::to_string(Pixel::alpha(p)) + " r" + std::to_string(Pixel::red(p)) + " g" +
           std::to_string(Pixel::green(p)) + " b" + std::to_string(Pixel::blue(p));
}

// The pixel of the picture whose lower-left corner is (x, y).
inline std::uint32_t pixelAt(const Image& image, double x, double y) {
    return image.render(Rect{x, y, 1, 1}).at(0, 0);
}

}  // namespace tarvi::graphics::testing
