/*
 * Encodes a composition's pictures and sound into an MP4 file under a hidden name, then renames it
 * over the target. write() makes a MovieWriter, which opens both encoders and writes the header,
 * and encodeAll() runs the renderer through it. After each picture the sound thread is allowed
 * further and its finished packets are muxed. The order at the end matters: the sound's last
 * packets, the pictures the encoder still holds, the trailer, closing the file, the rename.
 */
#include "platform/media/MovieExporter.h"

#include <chrono>
#include <vector>

extern "C" {
#include <libavutil/opt.h>
}

#include "platform/media/FFmpeg.h"
#include "platform/media/MovieError.h"
#include "platform/media/MovieSound.h"
#include "platform/system/Cancelled.h"
#include "platform/system/Uuid.h"

namespace tarvi {

namespace {

struct OutputDeleter {
    void operator()(AVFormatContext* context) const {
        // Freeing the context does not close its file, so that comes first; pb is still null when
        // construction failed before the file was opened.
        if (context->pb != nullptr) avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
using OutputPtr = std::unique_ptr<AVFormatContext, OutputDeleter>;

// One movie being written to a file, with its two encoders. Its errors name `movie`, the file the
// person chose, rather than `written`, the hidden file that becomes it once finished.
class MovieWriter {
public:
    MovieWriter(const std::filesystem::path& written, const std::filesystem::path& movie, PixelSize size,
                FrameDuration frameDuration, const MovieSettings& settings)
        : movie_(movie) {
        ffmpeg::quietLog();
        AVFormatContext* raw = nullptr;
        // The format is named because the hidden file ends in .part, which tells FFmpeg nothing
        // about it.
        check("preparing the movie", avformat_alloc_output_context2(&raw, nullptr, "mp4", written.c_str()));
        output_.reset(raw);
        openVideo(size, frameDuration, settings);
        openSound(settings);
        check("creating the file", avio_open(&output_->pb, written.c_str(), AVIO_FLAG_WRITE));
        AVDictionary* options = nullptr;
        av_dict_set(&options, "movflags", "+faststart", 0);
        // Both tracks must exist by now, since the header describes them. The muxer may also
        // replace their time bases here.
        const int code = avformat_write_header(output_.get(), &options);
        av_dict_free(&options);
        check("writing the movie header", code);
    }

    // A picture in the encoder's form, its time stamp its frame index.
    void writePicture(const AVFrame& picture) { encode(video_.get(), videoStream_, &picture); }

    // The sound encoder, whose packets writeSound() takes.
    AVCodecContext& soundEncoder() { return *sound_; }
    const std::filesystem::path& movie() const { return movie_; }

    // Packets of the sound encoder, time-stamped in its time base.
    void writeSound(std::vector<ffmpeg::PacketPtr>&& packets) {
        for (auto& packet : packets) write(*packet, *sound_, soundStream_);
    }

    // After the sound's last packets.
    void finish() {
        // A null frame starts draining: encode() then returns only when the encoder has given up
        // the pictures it held back, which must come before the trailer.
        encode(video_.get(), videoStream_, nullptr);
        check("finishing the movie", av_write_trailer(output_.get()));
        // The writer outlives the rename in write(), so the file is closed here rather than by the
        // destructor.
        output_.reset();
    }

private:
    void check(const std::string& action, int code) const {
        if (code < 0) throw MovieError(movie_, action + " failed (" + ffmpeg::errorText(code) + ")");
    }

    void openVideo(PixelSize size, FrameDuration frameDuration, const MovieSettings& settings) {
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (codec == nullptr) codec = avcodec_find_encoder(AV_CODEC_ID_H264);
        if (codec == nullptr) throw MovieError(movie_, "no H.264 encoder is installed");
        video_.reset(avcodec_alloc_context3(codec));
        if (!video_) throw std::bad_alloc();
        video_->width = size.width;
        video_->height = size.height;
        video_->pix_fmt = AV_PIX_FMT_YUV420P;
        // A tick lasts one picture, which lets the frame index serve as time stamp: at 1001/30000
        // s, index 30 stands for 1.001 s.
        video_->time_base = {static_cast<int>(frameDuration.value), frameDuration.timescale};
        video_->framerate = {frameDuration.timescale, static_cast<int>(frameDuration.value)};
        // Labels for the player; nothing here converts, so the pictures must already be BT.709 in
        // limited range.
        video_->colorspace = AVCOL_SPC_BT709;
        video_->color_primaries = AVCOL_PRI_BT709;
        video_->color_trc = AVCOL_TRC_BT709;
        video_->color_range = AVCOL_RANGE_MPEG;
        // MP4 keeps the codec's parameters in the track description, and the encoder has to know
        // that before it is opened.
        if ((output_->oformat->flags & AVFMT_GLOBALHEADER) != 0) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(video_->priv_data, "preset", settings.preset.c_str(), 0);
        av_opt_set(video_->priv_data, "crf", std::to_string(settings.crf).c_str(), 0);
        video_->thread_count = settings.encoderThreads;
        check("opening the H.264 encoder", avcodec_open2(video_.get(), codec, nullptr));
        videoStream_ = addStream(*video_);
        videoStream_->avg_frame_rate = video_->framerate;
    }

    void openSound(const MovieSettings& settings) {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (codec == nullptr) throw MovieError(movie_, "no AAC encoder is installed");
        sound_.reset(avcodec_alloc_context3(codec));
        if (!sound_) throw std::bad_alloc();
        sound_->sample_fmt = AV_SAMPLE_FMT_FLTP;
        sound_->sample_rate = CompositionRenderer::kSoundRate;
        av_channel_layout_default(&sound_->ch_layout, CompositionRenderer::kSoundChannels);
        sound_->bit_rate = settings.soundBitRate;
        sound_->time_base = {1, CompositionRenderer::kSoundRate};
        if ((output_->oformat->flags & AVFMT_GLOBALHEADER) != 0) sound_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check("opening the AAC encoder", avcodec_open2(sound_.get(), codec, nullptr));
        soundStream_ = addStream(*sound_);
    }

    AVStream* addStream(const AVCodecContext& codec) {
        AVStream* stream = avformat_new_stream(output_.get(), nullptr);
        if (stream == nullptr) throw std::bad_alloc();
        stream->time_base = codec.time_base;
        // Copied from an opened encoder, because opening fills in the header data and frame size
        // the track needs.
        check("describing a track", avcodec_parameters_from_context(stream->codecpar, &codec));
        return stream;
    }

    void encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
        // One frame may yield no packet or several. Taking all of them after each send keeps the
        // encoder ready to accept the next frame.
        check("encoding", avcodec_send_frame(codec, frame));
        for (;;) {
            const int code = avcodec_receive_packet(codec, packet_.get());
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return;
            check("encoding", code);
            write(*packet_, *codec, stream);
        }
    }

    void write(AVPacket& packet, const AVCodecContext& codec, AVStream* stream) {
        // Encoder ticks become the stream's: at 1001/30000 s a tick, stamp 2 turns into 2002 in a
        // stream that counts 1/30000 s.
        av_packet_rescale_ts(&packet, codec.time_base, stream->time_base);
        packet.stream_index = stream->index;
        // Takes over the packet's data and leaves it blank, so packet_ can be used again; the
        // muxer holds packets back to put both tracks in time order.
        check("writing the movie", av_interleaved_write_frame(output_.get(), &packet));
    }

    std::filesystem::path movie_;
    OutputPtr output_;
    ffmpeg::CodecContextPtr video_;
    ffmpeg::CodecContextPtr sound_;
    AVStream* videoStream_ = nullptr;
    AVStream* soundStream_ = nullptr;
    ffmpeg::PacketPtr packet_ = ffmpeg::makePacket();
};

// The file a movie is written to before it replaces the target: hidden, in the same folder, so
// the final move is a rename within one file system.
std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
    // For clip.mp4 this gives .clip.mp4., a random text and .part, so exports to one target do not
    // share a file.
    return target.parent_path() / ("." + target.filename().string() + "." + Uuid::random().text() + ".part");
}

// The sound is mixed and encoded beside the pictures, a little ahead of them.
void encodeAll(CompositionRenderer& renderer, MovieWriter& writer, const MovieSettings& settings,
               const MovieExporter::Progress& progress, std::stop_token stop) {
    const std::int64_t frames = renderer.frameCount();
    MovieSound sound(renderer, writer.soundEncoder(), writer.movie());
    auto reported = std::chrono::steady_clock::now();
    renderer.pictures(
        0, frames,
        [&](std::int64_t k, ffmpeg::FramePtr&& picture) {
            writer.writePicture(*picture);
            // Picture k lasts until picture k + 1 begins, so that is how far the pictures now
            // reach.
            sound.picturesReach(renderer.frameTime(k + 1));
            writer.writeSound(sound.take());
            const auto now = std::chrono::steady_clock::now();
            // A share of 1 is not promised: the last picture is reported only if 200 ms have
            // passed since the report before.
            if (progress && now - reported >= std::chrono::milliseconds(200)) {
                reported = now;
                progress(static_cast<double>(k + 1) / static_cast<double>(frames));
            }
        },
        // The encoder's frame threads take a picture each before the first of them waits.
        stop, settings.encoderThreads);
    // A stop during the pictures becomes Cancelled before anything is finished; later ones are no
    // longer looked at.
    if (stop.stop_requested()) throw Cancelled();
    writer.writeSound(sound.finish());
}

}  // namespace

namespace MovieExporter {

void write(CompositionRenderer& renderer, const std::filesystem::path& target, const MovieSettings& settings,
           const Progress& progress, std::stop_token stop) {
    std::error_code error;
    // The final rename would fail on a folder anyway; saying so first spares the encoding.
    if (std::filesystem::is_directory(target, error)) throw MovieError(target, "a folder is in the way");
    const std::filesystem::path partial = temporaryBeside(target);
    try {
        MovieWriter writer(partial, target, renderer.settings().renderSize, renderer.settings().frameDuration, settings);
        encodeAll(renderer, writer, settings, progress, stop);
        writer.finish();
        std::filesystem::rename(partial, target);
    } catch (...) {
        // Unwinding has closed the file already. The error code keeps a failed removal from
        // replacing the exception being passed on.
        std::filesystem::remove(partial, error);
        throw;
    }
}

}  // namespace MovieExporter

}  // namespace tarvi
