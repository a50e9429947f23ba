/*
 * Turns FFmpeg's null allocations into std::bad_alloc, so callers of makeFrame() and makePacket()
 * need no null check, and wraps its error text and log level calls.
 */
#include "platform/media/FFmpeg.h"

#include <new>

namespace tarvi::ffmpeg {

FramePtr makeFrame() {
    FramePtr frame(av_frame_alloc());
    if (!frame) throw std::bad_alloc();
    return frame;
}

PacketPtr makePacket() {
    PacketPtr packet(av_packet_alloc());
    if (!packet) throw std::bad_alloc();
    return packet;
}

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void quietLog() { av_log_set_level(AV_LOG_QUIET); }

}  // namespace tarvi::ffmpeg
