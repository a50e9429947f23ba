#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stop_token>

#include "platform/media/FFmpeg.h"
#include "platform/system/FileDescriptor.h"

namespace tarvi {

// A media file's bytes as its demuxer reads them. Every read and seek first checks that the work
// may go on: it stops when the process ends or the caller's stop token is triggered, and each
// request (opening, reading a packet, seeking) may cost only so many reads and seeks, in
// proportion to the file's size. A damaged file can hold a demuxer in a loop that reads a few
// bytes and asks the file's size again for every chunk (a WAV whose chunks are all zeros walks
// two gigabytes eight bytes at a time, for many minutes); bounded, it fails at once.
// Not thread-safe: used by the one thread reading its MediaFile.
class MediaInput {
public:
    // Why reading was refused.
    enum class Refusal { none, stopped, fruitless };

    // Opens the file for reading; throws MediaError when it cannot be opened or is not a regular
    // file (a named pipe, a device), without waiting for a pipe's writer.
    MediaInput(const std::filesystem::path& path, std::stop_token stop);
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;
    ~MediaInput();

    // The reading context to hand the demuxer, and the interrupt callback for its own loops.
    AVIOContext* context() const { return context_.get(); }
    AVIOInterruptCB interruptCallback() { return {&MediaInput::interrupted, this}; }

    // A new request of the demuxer begins: its reads and seeks are counted afresh, unless the
    // work must stop.
    void renew();
    // Set once reading was refused; reading stays refused from then on.
    Refusal refusal() const { return refusal_; }

private:
    struct ContextDeleter {
        void operator()(AVIOContext* context) const;
    };

    // Counts one read or seek; false once the work must stop.
    bool mayGoOn();
    static int read(void* input, std::uint8_t* buffer, int size);
    static std::int64_t seek(void* input, std::int64_t offset, int whence);
    static int interrupted(void* input);

    FileDescriptor file_;
    std::stop_token stop_;
    // Reads and seeks of the current request, and how many one request may make.
    std::int64_t operations_ = 0;
    std::int64_t mostOperations_ = 0;
    Refusal refusal_ = Refusal::none;
    std::unique_ptr<AVIOContext, ContextDeleter> context_;
};

}  // namespace tarvi
