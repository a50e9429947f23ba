#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/graphics/Generators.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PixelBuffer.h"

namespace tarvi::graphics::testing {

// A buffer of one premultiplied colour.
inline PixelBuffer filled(int width, int height, std::uint32_t pixel) {
    PixelBuffer pixels(width, height);
    for (auto& p : pixels.pixels()) p = pixel;
    return pixels;
}

// Random premultiplied colour, fully transparent in a 3-pixel frame round the edges and half
// transparent in a 3-pixel band inside it: detail everywhere, and edges that blend clear pixels in.
inline PixelBuffer detailedWithClearEdges(int width, int height, std::uint64_t seed = 1) {
    PixelBuffer pixels = noise(seed).render({0, 0, double(width), double(height)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int edge = std::min(std::min(x, y), std::min(width - 1 - x, height - 1 - y));
            const std::uint32_t a = edge < 3 ? 0 : edge < 6 ? 128 : 255, p = pixels.at(x, y);
            pixels.at(x, y) = Pixel::pack(a, std::min(Pixel::red(p), a), std::min(Pixel::green(p), a), std::min(Pixel::blue(p), a));
        }
    return pixels;
}

// The largest difference of one channel between two buffers of the same size.
inline int largestChannelDifference(const PixelBuffer& a, const PixelBuffer& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            const int u = int((a.pixels()[i] >> shift) & 0xFF), v = int((b.pixels()[i] >> shift) & 0xFF);
            largest = std::max(largest, std::abs(u - v));
        }
    return largest;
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
