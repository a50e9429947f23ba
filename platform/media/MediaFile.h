#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>

#include "platform/media/FFmpeg.h"
#include "platform/media/MediaInput.h"

namespace tarvi {

class DecodingMemory;

// One opened media file: the demuxer with its streams probed. Readers each open their own, since
// a demuxer has one read position and is not thread-safe. Not thread-safe itself.
// Reading stops when the process ends or `stop` is triggered (throwing Cancelled), and a request
// that reads and seeks out of all proportion to the file's size fails (MediaInput).
class MediaFile {
public:
    // Opens and probes the file; throws MediaError naming it when it is missing or not media.
    explicit MediaFile(std::filesystem::path path, std::stop_token stop = {});

    const std::filesystem::path& path() const { return path_; }
    AVFormatContext* context() const { return context_.get(); }
    AVStream* stream(int index) const { return context_->streams[index]; }

    // The first picture track, passing over attached cover pictures; the first sound track.
    std::optional<int> firstVideoStream() const;
    std::optional<int> firstSoundStream() const;

    // The container's time origin in seconds: source time 0 is the earliest start of any stream
    // (transport streams start at arbitrary clock values), never before the container's zero.
    double origin() const;

    // Lets the demuxer skip the packets of every stream but the one kept, so reading one track of
    // a movie does not pay for the others.
    void keepOnly(int index);

    // A decoder opened for the stream, spreading its work over at most `threads` threads (0: one
    // per processor the process may use), decoding its pictures into `pictures` when given (which
    // must outlive it); throws MediaError when the codec is unknown.
    ffmpeg::CodecContextPtr openDecoder(int index, int threadType, int threads = 0,
                                        DecodingMemory* pictures = nullptr) const;

    // av_read_frame() and av_seek_frame() on the file, each a request of its own; they throw
    // Cancelled or MediaError when reading was refused.
    int readPacket(AVPacket* packet);
    int seek(int stream, std::int64_t timestamp, int flags);

    [[noreturn]] void fail(const std::string& detail) const;
    [[noreturn]] void fail(const std::string& action, int code) const;

private:
    // Throws when the input refused to read on.
    void throwIfRefused() const;

    std::filesystem::path path_;
    // Before the demuxer, which reads from it until it goes; on the heap, where the demuxer's
    // callbacks find it however the file is moved.
    std::unique_ptr<MediaInput> input_;
    ffmpeg::FormatContextPtr context_;
};

}  // namespace tarvi
