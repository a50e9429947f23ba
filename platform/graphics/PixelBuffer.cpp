/*
 * Makes pixel buffers and finds the part of one that holds ink. Both ways of making a buffer size
 * it in `uninitialised`; the plain constructor then clears the words, which the allocator leaves
 * without a value.
 */
#include "platform/graphics/PixelBuffer.h"

#include <algorithm>

namespace tarvi::graphics {

PixelBuffer::PixelBuffer(int width, int height) : PixelBuffer(uninitialised(width, height)) {
    std::fill(pixels_.begin(), pixels_.end(), 0u);
}

PixelBuffer PixelBuffer::uninitialised(int width, int height) {
    PixelBuffer buffer;
    if (width < 1 || height < 1) return buffer;
    buffer.width_ = width;
    buffer.height_ = height;
    // Widened before multiplying, since 65536 × 65536 would overflow an int.
    buffer.pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return buffer;
}

PixelBox inkBox(const PixelBuffer& pixels) {
    const int width = pixels.width(), height = pixels.height();
    const auto clear = [&](int y, int from, int end) {
        const std::uint32_t* row = pixels.row(y);
        return std::all_of(row + from, row + end, [](std::uint32_t p) { return p == 0; });
    };
    int top = 0;
    while (top < height && clear(top, 0, width)) ++top;
    // Past this check some row has ink, so the upward scan below needs no bound of its own.
    if (top == height) return {};
    int bottom = height;
    while (clear(bottom - 1, 0, width)) --bottom;
    // Each row narrows the search to the columns outside the box found so far.
    int left = width, right = 0;
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t* row = pixels.row(y);
        int x = 0;
        while (x < left && row[x] == 0) ++x;
        left = std::min(left, x);
        int end = width;
        while (end > right && row[end - 1] == 0) --end;
        // `end` is exclusive: ink in columns 3 to 7 gives left 3 and right 8.
        right = std::max(right, end);
    }
    return {left, top, right, bottom};
}

}  // namespace tarvi::graphics
