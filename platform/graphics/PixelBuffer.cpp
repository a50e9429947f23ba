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
    buffer.pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return buffer;
}

}  // namespace tarvi::graphics
