#pragma once

// Owning handles for the FFmpeg objects the media layer uses. Every FFmpeg allocation lives in one
// of these, so an early return or an exception can never leak a decoder or a frame.

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace tarvi::ffmpeg {

struct FormatContextDeleter {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScaleContextDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct ResampleContextDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct BufferDeleter {
    void operator()(AVBufferRef* buffer) const { av_buffer_unref(&buffer); }
};

using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using ScaleContextPtr = std::unique_ptr<SwsContext, ScaleContextDeleter>;
using ResampleContextPtr = std::unique_ptr<SwrContext, ResampleContextDeleter>;
using BufferPtr = std::unique_ptr<AVBufferRef, BufferDeleter>;

// Fresh frame and packet; throw std::bad_alloc when FFmpeg is out of memory.
FramePtr makeFrame();
PacketPtr makePacket();

// FFmpeg's own sentence for an error code ("Invalid data found when processing input").
std::string errorText(int code);

// Keeps FFmpeg's log, and the log of the codecs it drives (libx264 and the muxers report through
// it), off standard error: failures reach callers as errors of their own, and the command line's
// standard error is not the libraries' to write. Called before each reader or writer is made;
// thread-safe (FFmpeg sets its level atomically).
void quietLog();

}  // namespace tarvi::ffmpeg
