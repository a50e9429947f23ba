#include "platform/media/MediaFile.h"

#include "platform/media/MediaError.h"
#include "platform/system/Processors.h"

namespace tarvi {

MediaFile::MediaFile(std::filesystem::path path) : path_(std::move(path)) {
    // Failures reach callers as MediaError; FFmpeg's own chatter on standard error would only
    // clutter the command line's output. Setting the level is atomic in FFmpeg.
    av_log_set_level(AV_LOG_FATAL);
    AVFormatContext* raw = nullptr;
    if (const int code = avformat_open_input(&raw, path_.c_str(), nullptr, nullptr); code < 0) {
        fail("opening", code);
    }
    context_.reset(raw);
    if (const int code = avformat_find_stream_info(raw, nullptr); code < 0) fail("probing", code);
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
    return static_cast<double>(start) / AV_TIME_BASE;
}

void MediaFile::keepOnly(int index) {
    for (unsigned i = 0; i < context_->nb_streams; ++i) {
        context_->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
}

ffmpeg::CodecContextPtr MediaFile::openDecoder(int index, int threadType, int threads) const {
    const AVCodecParameters* parameters = stream(index)->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) fail(std::string("no decoder for ") + avcodec_get_name(parameters->codec_id));
    ffmpeg::CodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder) throw std::bad_alloc();
    if (const int code = avcodec_parameters_to_context(decoder.get(), parameters); code < 0) {
        fail("preparing the decoder", code);
    }
    decoder->pkt_timebase = stream(index)->time_base;
    decoder->thread_count = threads > 0 ? threads : Processors::usable();
    decoder->thread_type = threadType;
    if (const int code = avcodec_open2(decoder.get(), codec, nullptr); code < 0) fail("opening the decoder", code);
    return decoder;
}

void MediaFile::fail(const std::string& detail) const { throw MediaError(path_, detail); }

void MediaFile::fail(const std::string& action, int code) const {
    throw MediaError(path_, action + " failed (" + ffmpeg::errorText(code) + ")");
}

}  // namespace tarvi
