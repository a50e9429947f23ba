#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tarvi::graphics {

// The longest side of a picture the renderer draws: every position and offset within a row of
// it fits the 16.16 fixed point of its sampling.
inline constexpr int kLargestSide = 32767;

// Whole pixels of a buffer's own grid: columns left…right−1 and rows top…bottom−1, rows counted
// downwards from the top row.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    PixelBox intersection(const PixelBox& other) const;

    bool operator==(const PixelBox&) const = default;
};

inline PixelBox PixelBox::intersection(const PixelBox& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

// Premultiplied ARGB32 pixels in someone else's memory (a buffer, a part of one, a Cairo
// surface): `width` × `height` words, the top row first, rows `stride` words apart.
template <typename Word>
struct PixelRows {
    Word* first = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;

    Word* row(int y) const { return first + static_cast<std::ptrdiff_t>(y) * stride; }
    PixelBox bounds() const { return {0, 0, width, height}; }
};

using SourceRows = PixelRows<const std::uint32_t>;
using TargetRows = PixelRows<std::uint32_t>;

}  // namespace tarvi::graphics
