#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/PixelBlocks.h"
#include "platform/graphics/PixelView.h"

namespace tarvi::graphics {

// One premultiplied pixel in Cairo's ARGB32 layout: a 32-bit word in native byte order with
// alpha in the top byte, so on little-endian machines the bytes in memory are B, G, R, A.
namespace Pixel {
inline std::uint32_t alpha(std::uint32_t p) { return p >> 24; }
inline std::uint32_t red(std::uint32_t p) { return (p >> 16) & 0xFF; }
inline std::uint32_t green(std::uint32_t p) { return (p >> 8) & 0xFF; }
inline std::uint32_t blue(std::uint32_t p) { return p & 0xFF; }
inline std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}
}  // namespace Pixel

// A picture's pixels: rows from top to bottom, each `width` ARGB32 words (Cairo's layout, so a
// Cairo surface and a Qt ARGB32_Premultiplied image can use the memory as it is).
// `opaque` says every alpha is 255, which lets compositing take its fast copying paths.
class PixelBuffer {
public:
    using Words = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

    PixelBuffer() = default;
    // A transparent buffer; sizes below 1 give an empty one.
    PixelBuffer(int width, int height);
    // A buffer whose pixels are left as they come, for a caller that writes every one of them.
    static PixelBuffer uninitialised(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    // Bytes from one row to the next.
    int stride() const { return width_ * 4; }
    bool opaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

    std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const std::uint32_t* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    std::uint32_t& at(int x, int y) { return row(y)[x]; }
    std::uint32_t at(int x, int y) const { return row(y)[x]; }
    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    Words& pixels() { return pixels_; }
    const Words& pixels() const { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    Words pixels_;
};

// The smallest box of the buffer holding every pixel that is not zero (neither alpha nor colour):
// outside it the buffer is clear. Empty for a clear or empty buffer.
PixelBox inkBox(const PixelBuffer& pixels);

}  // namespace tarvi::graphics
