#include "platform/media/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/system/Processors.h"

namespace tarvi {

VideoDecoder::VideoDecoder(const std::filesystem::path& file, Threading threading, Deblocking deblocking)
    : file_(file) {
    const auto index = file_.firstVideoStream();
    if (!index) file_.fail("it has no picture track");
    asset_ = Asset::probe(file_);
    stream_ = file_.stream(*index);
    file_.keepOnly(*index);
    // Each frame thread holds pictures and a decoding state of its own: reading on needs a few
    // (a full-HD picture takes each a few milliseconds), not one per core for every open source,
    // and never more than the processors the process may use, where they would only queue.
    const int processors = Processors::usable();
    const int frameThreads = std::min(4, processors);
    const int seekingThreads = std::min(2, processors);
    switch (threading) {
        case Threading::slices: codec_ = file_.openDecoder(*index, FF_THREAD_SLICE, 0, &memory_); break;
        case Threading::seeking: codec_ = file_.openDecoder(*index, FF_THREAD_FRAME, seekingThreads, &memory_); break;
        case Threading::frames: codec_ = file_.openDecoder(*index, FF_THREAD_FRAME, frameThreads, &memory_); break;
    }
    // The frame threads take it from here with each packet, as they take skip_frame.
    if (deblocking == Deblocking::skipped) codec_->skip_loop_filter = AVDISCARD_ALL;
}

namespace {

// A source time in seconds as a time stamp of the stream.
std::int64_t stampOf(double seconds, AVRational timeBase) {
    if (!std::isfinite(seconds)) seconds = 0;
    const double ticks = seconds / av_q2d(timeBase);
    const double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
    return static_cast<std::int64_t>(std::clamp(ticks, -limit, limit));
}

}  // namespace

void VideoDecoder::seek(double seconds) {
    const std::int64_t timestamp = stampOf(seconds + file_.origin(), stream_->time_base);
    // A failed seek (some streams cannot seek) leaves the position where it was; reading on from
    // there still yields pictures, only later ones.
    file_.seek(stream_->index, timestamp, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec_.get());
    draining_ = false;
    skipBefore_.reset();
    keepShowing_.reset();
    codec_->skip_frame = AVDISCARD_DEFAULT;
}

void VideoDecoder::skipUnseenBefore(double seconds, std::optional<double> showing) {
    skipBefore_ = stampOf(seconds + file_.origin(), stream_->time_base);
    keepShowing_.reset();
    if (showing) keepShowing_ = stampOf(*showing + file_.origin(), stream_->time_base);
}

bool VideoDecoder::sendNextPacket() {
    for (;;) {
        const int code = file_.readPacket(packet_.get());
        if (code == AVERROR_EOF) {
            avcodec_send_packet(codec_.get(), nullptr);
            draining_ = true;
            return false;
        }
        if (code < 0) file_.fail("reading", code);
        const bool ours = packet_->stream_index == stream_->index;
        if (ours && skipBefore_) {
            // The codec reads this per packet. Only a picture known to end in time is skipped.
            const std::int64_t pts = packet_->pts;
            const std::int64_t duration = packet_->duration;
            const bool known = pts != AV_NOPTS_VALUE && duration > 0 &&
                               pts <= std::numeric_limits<std::int64_t>::max() - duration;
            const bool unseen = known && pts + duration <= *skipBefore_ &&
                                !(keepShowing_ && pts <= *keepShowing_ && *keepShowing_ < pts + duration);
            codec_->skip_frame = unseen ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        }
        const int sent = ours ? avcodec_send_packet(codec_.get(), packet_.get()) : 0;
        av_packet_unref(packet_.get());
        // A damaged packet is passed over as players do; the pictures around it still decode.
        if (ours && sent < 0 && sent != AVERROR_INVALIDDATA) file_.fail("decoding", sent);
        if (ours) return true;
    }
}

AVFrame* VideoDecoder::next() {
    for (;;) {
        const int code = avcodec_receive_frame(codec_.get(), frame_.get());
        if (code == 0) return frame_.get();
        if (code == AVERROR_EOF) return nullptr;
        if (code != AVERROR(EAGAIN) && code != AVERROR_INVALIDDATA) file_.fail("decoding", code);
        if (draining_) return nullptr;
        sendNextPacket();
    }
}

double VideoDecoder::timeOf(const AVFrame* frame) const {
    std::int64_t stamp = frame->best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE) stamp = frame->pts;
    if (stamp == AV_NOPTS_VALUE) return 0;
    return static_cast<double>(stamp) * av_q2d(stream_->time_base) - file_.origin();
}

double VideoDecoder::durationOf(const AVFrame* frame) const {
    return frame->pkt_duration > 0 ? static_cast<double>(frame->pkt_duration) * av_q2d(stream_->time_base) : 0;
}

}  // namespace tarvi
