/*
 * Opens a container through MediaInput's callbacks, probes its streams, then serves packets, seeks
 * and decoders from that one demuxer. Requests after opening follow one path: the input's count is
 * renewed, FFmpeg runs, and the input's refusal is looked at before FFmpeg's own code. Opening and
 * probing turn an error code into a MediaError, while reading and seeking return it to the caller,
 * end of file included.
 */
#include "platform/media/MediaFile.h"

#include "platform/media/DecodingMemory.h"
#include "platform/media/MediaError.h"
#include "platform/system/Cancelled.h"
#include "platform/system/Processors.h"

namespace tarvi {

MediaFile::MediaFile(std::filesystem::path path, std::stop_token stop)
    : path_(std::move(path)), input_(std::make_unique<MediaInput>(path_, std::move(stop))) {
    ffmpeg::quietLog();
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) throw std::bad_alloc();
    raw->pb = input_->context();
    raw->interrupt_callback = input_->interruptCallback();
    // On failure the context is freed, and never the input, which the demuxer only borrows.
    const int opened = avformat_open_input(&raw, path_.c_str(), nullptr, nullptr);
    // On failure avformat_open_input has set raw to null, so only a success is taken over. This
    // comes before the refusal check, which may throw and would otherwise leak the context.
    if (opened >= 0) context_.reset(raw);
    // A stop also makes FFmpeg return an error; asking the input first reports it as Cancelled
    // rather than as a MediaError about opening.
    throwIfRefused();
    if (opened < 0) fail("opening", opened);
    // Probing gets a full count of reads and seeks, whatever opening used up.
    input_->renew();
    const int probed = avformat_find_stream_info(raw, nullptr);
    throwIfRefused();
    if (probed < 0) fail("probing", probed);
}

int MediaFile::readPacket(AVPacket* packet) {
    input_->renew();
    throwIfRefused();
    const int code = av_read_frame(context_.get(), packet);
    throwIfRefused();
    return code;
}

int MediaFile::seek(int stream, std::int64_t timestamp, int flags) {
    input_->renew();
    throwIfRefused();
    const int code = av_seek_frame(context_.get(), stream, timestamp, flags);
    throwIfRefused();
    return code;
}

void MediaFile::throwIfRefused() const {
    switch (input_->refusal()) {
    case MediaInput::Refusal::none: return;
    case MediaInput::Refusal::stopped: throw Cancelled();
    case MediaInput::Refusal::fruitless: fail("it is damaged: reading it yields nothing for what is read");
    }
}

namespace {

std::optional<int> firstStream(AVFormatContext* context, AVMediaType type) {
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (stream->codecpar->codec_type != type) continue;
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) continue;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> MediaFile::firstVideoStream() const { return firstStream(context_.get(), AVMEDIA_TYPE_VIDEO); }

std::optional<int> MediaFile::firstSoundStream() const { return firstStream(context_.get(), AVMEDIA_TYPE_AUDIO); }

double MediaFile::origin() const {
    const auto start = context_->start_time;
    // A stream starting before the container's zero holds encoder priming (sound decoded before
    // the first picture), not footage: zero then stays where the container puts it.
    if (start == AV_NOPTS_VALUE || start < 0) return 0.0;
    // AV_TIME_BASE is 1,000,000 units a second, so a start of 1,400,000 gives 1.4.
    return static_cast<double>(start) / AV_TIME_BASE;
}

void MediaFile::keepOnly(int index) {
    for (unsigned i = 0; i < context_->nb_streams; ++i) {
        // The kept stream is set back to the default too, so a later call with another index
        // revives a stream dropped before.
        context_->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
}

ffmpeg::CodecContextPtr MediaFile::openDecoder(int index, int threadType, int threads, DecodingMemory* pictures) const {
    const AVCodecParameters* parameters = stream(index)->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) fail(std::string("no decoder for ") + avcodec_get_name(parameters->codec_id));
    ffmpeg::CodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder) throw std::bad_alloc();
    if (const int code = avcodec_parameters_to_context(decoder.get(), parameters); code < 0) {
        fail("preparing the decoder", code);
    }
    // Codec parameters carry no time base, so the decoder learns here the unit of its packets'
    // timestamps.
    decoder->pkt_timebase = stream(index)->time_base;
    decoder->thread_count = threads > 0 ? threads : Processors::usable();
    decoder->thread_type = threadType;
    if (pictures != nullptr) pictures->serve(*decoder);
    if (const int code = avcodec_open2(decoder.get(), codec, nullptr); code < 0) fail("opening the decoder", code);
    return decoder;
}

void MediaFile::fail(const std::string& detail) const { throw MediaError(path_, detail); }

void MediaFile::fail(const std::string& action, int code) const {
    throw MediaError(path_, action + " failed (" + ffmpeg::errorText(code) + ")");
}

}  // namespace tarvi
