#include "platform/media/DecodingMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace tarvi {

namespace {

// Planes start on 64-byte boundaries, as the widest vector code likes them, and each is followed
// by as many bytes as the codec's own pool leaves for vector code reading a little past its end.
constexpr std::size_t kAlignment = 64;
constexpr std::size_t kPadding = 16 + kAlignment - 1;

constexpr std::size_t roundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

std::size_t pageSize() {
    static const std::size_t page = [] {
        const long size = sysconf(_SC_PAGESIZE);
        return size > 0 ? static_cast<std::size_t>(size) : std::size_t{4096};
    }();
    return page;
}

// Where a picture's mapping begins and how long it is, kept just before the picture's bytes.
struct Mapping {
    void* start = nullptr;
    std::size_t length = 0;
};
constexpr std::size_t kMappingRoom = roundUp(sizeof(Mapping), kAlignment);

void unmap(void* /*opaque*/, std::uint8_t* data) {
    Mapping mapping;
    std::memcpy(&mapping, data - kMappingRoom, sizeof mapping);
    munmap(mapping.start, mapping.length);
}

}  // namespace

DecodingMemory::~DecodingMemory() {
    // The pool itself lives on until its last picture comes back.
    av_buffer_pool_uninit(&pool_);
}

void DecodingMemory::serve(AVCodecContext& codec) {
    codec.opaque = this;
    codec.get_buffer2 = takePicture;
#if LIBAVCODEC_VERSION_MAJOR < 60
    // Without it, this codec version hands every call from its frame threads to the thread that
    // sends the packets. takePicture may be called from any thread.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    codec.thread_safe_callbacks = 1;
#pragma GCC diagnostic pop
#endif
}

std::size_t DecodingMemory::pictureBytes() const {
    std::lock_guard guard(lock_);
    return pool_ != nullptr ? layout_.bytes : 0;
}

std::size_t DecodingMemory::picturesMade() const {
    std::lock_guard guard(lock_);
    return made_;
}

std::optional<DecodingMemory::Layout> DecodingMemory::layoutOf(AVCodecContext& codec, const AVFrame& frame) {
    const auto format = static_cast<AVPixelFormat>(frame.format);
    const AVPixFmtDescriptor* described = av_pix_fmt_desc_get(format);
    if (described == nullptr || (described->flags & AV_PIX_FMT_FLAG_HWACCEL) != 0) return std::nullopt;
    if (frame.width <= 0 || frame.height <= 0) return std::nullopt;
    int width = frame.width;
    int height = frame.height;
    int rowAlignment[AV_NUM_DATA_POINTERS] = {};
    avcodec_align_dimensions2(&codec, &width, &height, rowAlignment);
    std::array<int, 4> linesize{};
    for (;;) {
        if (av_image_fill_linesizes(linesize.data(), format, width) < 0) return std::nullopt;
        bool aligned = true;
        for (std::size_t i = 0; i < linesize.size(); ++i)
            if (rowAlignment[i] > 0 && linesize[i] % rowAlignment[i] != 0) aligned = false;
        if (aligned) break;
        // Widen by the lowest bit set until every plane's rows come out aligned.
        const int lowestBit = width & -width;
        if (width > INT_MAX - lowestBit) return std::nullopt;
        width += lowestBit;
    }
    std::array<std::ptrdiff_t, 4> rowBytes{};
    for (std::size_t i = 0; i < linesize.size(); ++i) rowBytes[i] = linesize[i];
    std::array<std::size_t, 4> planeBytes{};
    if (av_image_fill_plane_sizes(planeBytes.data(), format, height, rowBytes.data()) < 0) return std::nullopt;
    Layout layout;
    for (std::size_t i = 0; i < planeBytes.size() && planeBytes[i] > 0; ++i) {
        layout.linesize[i] = linesize[i];
        layout.offset[i] = layout.bytes;
        layout.bytes = roundUp(layout.bytes + planeBytes[i] + kPadding, kAlignment);
        layout.planes = static_cast<int>(i) + 1;
    }
    if (layout.planes == 0) return std::nullopt;
    return layout;
}

int DecodingMemory::takePicture(AVCodecContext* codec, AVFrame* frame, int flags) {
    auto* memory = static_cast<DecodingMemory*>(codec->opaque);
    const bool ours = (codec->codec->capabilities & AV_CODEC_CAP_DR1) != 0 && codec->hw_frames_ctx == nullptr;
    const std::optional<Layout> layout = ours ? layoutOf(*codec, *frame) : std::nullopt;
    if (!layout) return avcodec_default_get_buffer2(codec, frame, flags);
    AVBufferRef* picture = nullptr;
    {
        std::lock_guard guard(memory->lock_);
        if (AVBufferPool* pool = memory->poolFor(*layout)) picture = av_buffer_pool_get(pool);
    }
    if (picture == nullptr) return AVERROR(ENOMEM);
    frame->buf[0] = picture;
    for (int i = 0; i < layout->planes; ++i) {
        frame->data[i] = picture->data + layout->offset[i];
        frame->linesize[i] = layout->linesize[i];
    }
    frame->extended_data = frame->data;
    return 0;
}

AVBufferPool* DecodingMemory::poolFor(const Layout& layout) {
    if (pool_ != nullptr && layout == layout_) return pool_;
    av_buffer_pool_uninit(&pool_);
    made_ = 0;
    layout_ = layout;
    pool_ = av_buffer_pool_init2(layout.bytes, this, makePicture, nullptr);
    return pool_;
}

// Called by the pool under lock_ (only takePicture and reserve take from it).
AVBufferRef* DecodingMemory::makePicture(void* memory, std::size_t bytes) {
    // The picture's bytes end where the page nothing may touch begins.
    const std::size_t page = pageSize();
    const std::size_t length = roundUp(kMappingRoom + bytes, page) + page;
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (start == MAP_FAILED) return nullptr;
    auto* first = static_cast<std::uint8_t*>(start);
    std::uint8_t* guard = first + length - page;
    if (mprotect(guard, page, PROT_NONE) != 0) {
        munmap(start, length);
        return nullptr;
    }
    std::uint8_t* data = guard - bytes;
    const Mapping mapping{start, length};
    std::memcpy(data - kMappingRoom, &mapping, sizeof mapping);
    AVBufferRef* picture = av_buffer_create(data, bytes, unmap, nullptr, 0);
    if (picture == nullptr) {
        munmap(start, length);
        return nullptr;
    }
    ++static_cast<DecodingMemory*>(memory)->made_;
    return picture;
}

DecodingMemory::Reserved DecodingMemory::reserve(std::size_t pictures, const std::function<bool()>& interrupted) {
    std::vector<ffmpeg::BufferPtr> taken;
    for (;;) {
        if (interrupted()) return Reserved::interrupted;
        std::lock_guard guard(lock_);
        if (pool_ == nullptr || made_ >= pictures) return Reserved::all;
        // Taking one from the pool makes one when none is free; those taken go back together.
        ffmpeg::BufferPtr picture(av_buffer_pool_get(pool_));
        if (!picture) return Reserved::all;
        taken.push_back(std::move(picture));
    }
}

}  // namespace tarvi
