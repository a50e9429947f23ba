#include "platform/media/MediaInput.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <algorithm>
#include <new>
#include <string>

#include "platform/media/MediaError.h"
#include "platform/system/ProcessEnd.h"

namespace tarvi {

namespace {

// What the demuxer reads at a time.
constexpr int kBufferSize = 64 * 1024;
// Reads and seeks any request may make whatever the file's size (a header read in small pieces,
// a stream probed for its first seconds), and one more for every so many bytes of the file (an
// index at the far end of a long recording, the fragments of a long stream).
constexpr std::int64_t kFreeOperations = 4096;
constexpr std::int64_t kBytesPerOperation = 4096;

// What a file that is not a regular file is, as a person would call it.
std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a special file";
}

}  // namespace

void MediaInput::ContextDeleter::operator()(AVIOContext* context) const {
    av_freep(&context->buffer);
    avio_context_free(&context);
}

MediaInput::MediaInput(const std::filesystem::path& path, std::stop_token stop)
    // Without O_NONBLOCK opening a named pipe waits for a writer that may never come.
    : file_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)), stop_(std::move(stop)) {
    const auto failed = [&path](int error) {
        return MediaError(path, "opening failed (" + ffmpeg::errorText(AVERROR(error)) + ")");
    };
    if (!file_.valid()) throw failed(errno);
    struct stat info {};
    if (::fstat(file_.get(), &info) != 0) throw failed(errno);
    if (S_ISDIR(info.st_mode)) throw failed(EISDIR);
    // A pipe, a device or a socket has no size to bound the work by, and its reads may never end.
    if (!S_ISREG(info.st_mode)) throw MediaError(path, "it is " + kindOf(info.st_mode) + ", not a file");
    const int flags = ::fcntl(file_.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file_.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) throw failed(errno);
    mostOperations_ = kFreeOperations + std::max<std::int64_t>(info.st_size, 0) / kBytesPerOperation;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferSize));
    if (!buffer) throw std::bad_alloc();
    context_.reset(avio_alloc_context(buffer, kBufferSize, 0, this, &MediaInput::read, nullptr, &MediaInput::seek));
    if (!context_) {
        av_free(buffer);
        throw std::bad_alloc();
    }
}

MediaInput::~MediaInput() = default;

void MediaInput::renew() {
    operations_ = 0;
    // What the demuxer holds already needs no read, and would be read on otherwise.
    if (refusal_ == Refusal::none && (ProcessEnd::begun() || stop_.stop_requested())) refusal_ = Refusal::stopped;
}

bool MediaInput::mayGoOn() {
    if (refusal_ != Refusal::none) return false;
    if (ProcessEnd::begun() || stop_.stop_requested())
        refusal_ = Refusal::stopped;
    else if (++operations_ > mostOperations_)
        refusal_ = Refusal::fruitless;
    return refusal_ == Refusal::none;
}

int MediaInput::read(void* opaque, std::uint8_t* buffer, int size) {
    auto& input = *static_cast<MediaInput*>(opaque);
    if (!input.mayGoOn()) return AVERROR_EXIT;
    for (;;) {
        const ssize_t got = ::read(input.file_.get(), buffer, static_cast<std::size_t>(std::max(size, 0)));
        if (got > 0) return static_cast<int>(got);
        if (got == 0) return AVERROR_EOF;
        if (errno != EINTR) return AVERROR(errno);
    }
}

std::int64_t MediaInput::seek(void* opaque, std::int64_t offset, int whence) {
    auto& input = *static_cast<MediaInput*>(opaque);
    if (!input.mayGoOn()) return AVERROR_EXIT;
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) {
        struct stat info {};
        return ::fstat(input.file_.get(), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : AVERROR(errno);
    }
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return AVERROR(EINVAL);
    const off_t position = ::lseek(input.file_.get(), static_cast<off_t>(offset), whence);
    return position < 0 ? AVERROR(errno) : static_cast<std::int64_t>(position);
}

int MediaInput::interrupted(void* opaque) {
    const auto& input = *static_cast<const MediaInput*>(opaque);
    return input.refusal_ != Refusal::none || ProcessEnd::begun() || input.stop_.stop_requested() ? 1 : 0;
}

}  // namespace tarvi
