#include "platform/media/VideoFrame.h"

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

VideoFrame oriented(const VideoFrame& frame, Orientation orientation) {
    if (orientation.isIdentity()) return frame;
    const int turns = orientation.quarterTurns;
    const bool swap = orientation.swapsSides();
    VideoFrame result = VideoFrame::blank(swap ? frame.height : frame.width, swap ? frame.width : frame.height, frame.layout);
    result.time = frame.time;
    const int pixelBytes = bytesPerPixel(frame.layout);
    const int w = frame.width, h = frame.height;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* source = frame.row(y);
        for (int x = 0; x < w; ++x) {
            const int sx = orientation.mirrored ? w - 1 - x : x;  // the mirrored picture's column
            int dx = sx, dy = y;
            switch (turns) {
                case 1: dx = h - 1 - y; dy = sx; break;
                case 2: dx = w - 1 - sx; dy = h - 1 - y; break;
                case 3: dx = y; dy = w - 1 - sx; break;
                default: break;
            }
            std::memcpy(result.row(dy) + dx * pixelBytes, source + x * pixelBytes, static_cast<std::size_t>(pixelBytes));
        }
    }
    return result;
}

}  // namespace tarvi
