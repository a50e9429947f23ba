#include "platform/media/PcmReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

extern "C" {
#include <libavutil/opt.h>
}

namespace tarvi {

namespace {

int bytesPerSample(SampleLayout layout) { return layout == SampleLayout::int16 ? 2 : 4; }

// How long before a span its decoding begins. A decoder's first frame after a seek lacks what the
// frame before it lapped into it (AAC's overlapping transform, MP3's bit reservoir), so it comes
// out wrong or not at all: at 8 kHz one AAC frame is 128 ms, and a beep at the start of a span
// could vanish. The resampler's filter also wants the samples before the first it gives.
constexpr double kPreRoll = 0.3;

// A time as a sample position at the rate; times too large for a position are held at the limit.
std::int64_t samplePosition(double seconds, int rate) {
    const double position = std::round(seconds * rate);
    constexpr double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
    if (!std::isfinite(position)) return position < 0 ? -static_cast<std::int64_t>(limit) : static_cast<std::int64_t>(limit);
    return static_cast<std::int64_t>(std::clamp(position, -limit, limit));
}

}  // namespace

std::optional<PcmReader> PcmReader::open(const std::filesystem::path& file, SampleLayout layout,
                                         SoundChannels channels, int rate, std::optional<TimeSpan> span) {
    MediaFile media(file);
    const auto stream = media.firstSoundStream();
    if (!stream) return std::nullopt;
    return PcmReader(std::move(media), *stream, layout, channels, rate, span);
}

PcmReader::PcmReader(MediaFile file, int stream, SampleLayout layout, SoundChannels channels, int rate,
                     std::optional<TimeSpan> span)
    : file_(std::make_unique<MediaFile>(std::move(file))), layout_(layout), channels_(channels), rate_(rate) {
    asset_ = Asset::probe(*file_);
    stream_ = file_->stream(stream);
    file_->keepOnly(stream);
    codec_ = file_->openDecoder(stream, FF_THREAD_FRAME | FF_THREAD_SLICE);
    if (span) {
        firstWanted_ = samplePosition(span->start, rate);
        endWanted_ = std::max(firstWanted_, samplePosition(span->end, rate));
        if (span->start > kPreRoll) {
            const double ticks = (span->start - kPreRoll + file_->origin()) / av_q2d(stream_->time_base);
            constexpr double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
            file_->seek(stream, static_cast<std::int64_t>(std::clamp(ticks, -limit, limit)),
                          AVSEEK_FLAG_BACKWARD);
        }
    }
}

std::span<const std::uint8_t> PcmReader::read() {
    while (!finished_) {
        const bool decoded = receiveFrame();
        if (!decoded) finished_ = true;
        // At the end the resampler is flushed of what its filter still holds back.
        const int count = convert(decoded ? frame_.get() : nullptr);
        const auto chunk = trimmed(count);
        if (position_ && *position_ >= endWanted_) finished_ = true;
        if (!chunk.empty()) return chunk;
    }
    return {};
}

bool PcmReader::receiveFrame() {
    for (;;) {
        const int code = avcodec_receive_frame(codec_.get(), frame_.get());
        if (code == 0) return true;
        if (code == AVERROR_EOF) return false;
        if (code != AVERROR(EAGAIN) && code != AVERROR_INVALIDDATA) file_->fail("decoding the sound", code);
        if (draining_) return false;
        sendNextPacket();
    }
}

void PcmReader::sendNextPacket() {
    for (;;) {
        const int code = file_->readPacket(packet_.get());
        if (code == AVERROR_EOF) {
            avcodec_send_packet(codec_.get(), nullptr);
            draining_ = true;
            return;
        }
        if (code < 0) file_->fail("reading", code);
        const bool ours = packet_->stream_index == stream_->index;
        const int sent = ours ? avcodec_send_packet(codec_.get(), packet_.get()) : 0;
        av_packet_unref(packet_.get());
        // A damaged packet is a short dropout, as players treat it, not the end of the sound.
        if (ours && sent < 0 && sent != AVERROR_INVALIDDATA) file_->fail("decoding the sound", sent);
        if (ours) return;
    }
}

void PcmReader::prepareResampler(const AVFrame& frame) {
    AVChannelLayout input{};
    if (frame.ch_layout.order != AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_copy(&input, &frame.ch_layout);
    } else {
        av_channel_layout_default(&input, frame.ch_layout.nb_channels);
    }
    const bool oneChannelIn = input.nb_channels == 1;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout& wanted = channels_ == SoundChannels::mono ? mono : stereo;
    SwrContext* raw = nullptr;
    const AVSampleFormat output = layout_ == SampleLayout::int16 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLT;
    int code = swr_alloc_set_opts2(&raw, &wanted, output, rate_, &input, static_cast<AVSampleFormat>(frame.format),
                                   frame.sample_rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    resampler_.reset(raw);
    // The resampler's own rule puts one channel on two sides 3 dB down; it is heard on each side
    // as loud as it was recorded.
    if (code >= 0 && oneChannelIn && channels_ == SoundChannels::stereo) {
        const double toBothSides[] = {1.0, 1.0};
        code = swr_set_matrix(raw, toBothSides, 1);
    }
    if (code >= 0) code = swr_init(raw);
    if (code < 0) file_->fail("preparing the sound", code);
}

int PcmReader::convert(const AVFrame* frame) {
    if (frame) {
        if (!resampler_) prepareResampler(*frame);
        if (!position_) {
            std::int64_t stamp = frame->best_effort_timestamp;
            if (stamp == AV_NOPTS_VALUE) stamp = frame->pts;
            const double time =
                stamp == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(stamp) * av_q2d(stream_->time_base) - file_->origin();
            position_ = samplePosition(time, rate_);
        }
    }
    if (!resampler_) return 0;
    const int capacity = swr_get_out_samples(resampler_.get(), frame ? frame->nb_samples : 0);
    if (capacity <= 0) return 0;
    buffer_.resize(static_cast<std::size_t>(capacity) * frameBytes());
    std::uint8_t* out = buffer_.data();
    const int count = frame ? swr_convert(resampler_.get(), &out, capacity,
                                          const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples)
                            : swr_convert(resampler_.get(), &out, capacity, nullptr, 0);
    if (count < 0) file_->fail("converting the sound", count);
    return count;
}

std::span<const std::uint8_t> PcmReader::trimmed(int count) {
    if (!position_) return {};
    const std::int64_t first = *position_;
    *position_ += count;
    const std::int64_t from = std::max(first, firstWanted_);
    const std::int64_t to = std::min(*position_, endWanted_);
    if (from >= to) return {};
    const std::size_t size = frameBytes();
    return {buffer_.data() + static_cast<std::size_t>(from - first) * size, static_cast<std::size_t>(to - from) * size};
}

std::size_t PcmReader::frameBytes() const {
    return static_cast<std::size_t>(bytesPerSample(layout_)) * static_cast<std::size_t>(channels());
}

}  // namespace tarvi
