#include "platform/media/PicturePool.h"

#include <new>

extern "C" {
#include <libavutil/imgutils.h>
}

namespace tarvi {

namespace {
// Rows start on 64-byte boundaries, as the scaler's and the encoder's vector code like them.
constexpr int kAlignment = 64;
}  // namespace

PicturePool::PicturePool(PixelSize size) : size_(size) {
    bytes_ = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, size.width, size.height, kAlignment);
    if (bytes_ <= 0) throw std::bad_alloc();
    pool_ = av_buffer_pool_init(static_cast<std::size_t>(bytes_), nullptr);
    if (pool_ == nullptr) throw std::bad_alloc();
}

// The pool itself lives on until its last picture comes back.
PicturePool::~PicturePool() { av_buffer_pool_uninit(&pool_); }

ffmpeg::FramePtr PicturePool::take() {
    ffmpeg::FramePtr picture = ffmpeg::makeFrame();
    picture->buf[0] = av_buffer_pool_get(pool_);
    if (picture->buf[0] == nullptr) throw std::bad_alloc();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = size_.width;
    picture->height = size_.height;
    // Pool buffers come from av_malloc, aligned at least as far as the rows need.
    if (av_image_fill_arrays(picture->data, picture->linesize, picture->buf[0]->data, AV_PIX_FMT_YUV420P, size_.width,
                             size_.height, kAlignment) < 0)
        throw std::bad_alloc();
    return picture;
}

}  // namespace tarvi
