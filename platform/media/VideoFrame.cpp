#include "platform/media/VideoFrame.h"

#include <algorithm>
#include <cstring>

namespace tarvi {

VideoFrame VideoFrame::blank(int width, int height, PixelLayout layout) {
    VideoFrame frame;
    frame.width = width;
    frame.height = height;
    frame.layout = layout;
    frame.stride = width * bytesPerPixel(layout);
    frame.pixels.assign(static_cast<std::size_t>(frame.stride) * static_cast<std::size_t>(height), 0);
    return frame;
}

namespace {

// Copies every pixel to its place in the turned frame. The frame is walked in square tiles: a
// quarter turn writes each pixel of a source row to another target row, and a tile keeps the
// rows it writes in cache, where a whole source row would touch as many rows as it has pixels.
template <int PixelBytes>
void turnInto(VideoFrame& result, const VideoFrame& frame, Orientation orientation) {
    constexpr int tile = 32;
    const int turns = orientation.quarterTurns;
    const int w = frame.width, h = frame.height;
    for (int top = 0; top < h; top += tile) {
        const int bottom = std::min(top + tile, h);
        for (int left = 0; left < w; left += tile) {
            const int right = std::min(left + tile, w);
            for (int y = top; y < bottom; ++y) {
                const std::uint8_t* source = frame.row(y);
                for (int x = left; x < right; ++x) {
                    const int sx = orientation.mirrored ? w - 1 - x : x;  // the mirrored picture's column
                    int dx = sx, dy = y;
                    switch (turns) {
                        case 1: dx = h - 1 - y; dy = sx; break;
                        case 2: dx = w - 1 - sx; dy = h - 1 - y; break;
                        case 3: dx = y; dy = w - 1 - sx; break;
                        default: break;
                    }
                    std::memcpy(result.row(dy) + dx * PixelBytes, source + x * PixelBytes, PixelBytes);
                }
            }
        }
    }
}

}  // namespace

VideoFrame oriented(const VideoFrame& frame, Orientation orientation) {
    if (orientation.isIdentity()) return frame;
    const bool swap = orientation.swapsSides();
    VideoFrame result = VideoFrame::blank(swap ? frame.height : frame.width, swap ? frame.width : frame.height, frame.layout);
    result.time = frame.time;
    if (bytesPerPixel(frame.layout) == 4)
        turnInto<4>(result, frame, orientation);
    else
        turnInto<3>(result, frame, orientation);
    return result;
}

}  // namespace tarvi
