#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/Orientation.h"

namespace tarvi {

// The byte layouts a decoded picture can be delivered in. Bgra is premultiplied-ready 8-bit
// B, G, R, A in memory order (opaque video, so alpha is 255), Cairo's ARGB32 on little-endian
// machines; Rgb is 8-bit R, G, B, as JPEG writers want.
enum class PixelLayout { bgra, rgb };

inline int bytesPerPixel(PixelLayout layout) { return layout == PixelLayout::bgra ? 4 : 3; }

// A plain decoded picture, top row first. Rows are `stride` bytes apart (stride ≥ width × bytes
// per pixel); time is the picture's source time in seconds.
struct VideoFrame {
    int width = 0;
    int height = 0;
    int stride = 0;
    PixelLayout layout = PixelLayout::bgra;
    double time = 0;
    std::vector<std::uint8_t> pixels;

    const std::uint8_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * stride; }
    std::uint8_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * stride; }

    // A fresh frame of that size with tightly packed rows, all bytes zero.
    static VideoFrame blank(int width, int height, PixelLayout layout);
};

// The frame stood upright by the orientation: mirrored first, then turned clockwise.
VideoFrame oriented(const VideoFrame& frame, Orientation orientation);

}  // namespace tarvi
