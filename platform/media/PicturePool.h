#pragma once

#include "platform/media/FFmpeg.h"
#include "platform/media/Asset.h"

namespace tarvi {

// YUV 4:2:0 pictures of one size whose memory comes back to the pool when the last reference
// to it goes (the encoder keeps some a while), so pictures made for every frame of an export
// cost no fresh memory after the first few. Thread-safe; pictures may outlive the pool.
class PicturePool {
public:
    explicit PicturePool(PixelSize size);
    ~PicturePool();
    PicturePool(const PicturePool&) = delete;
    PicturePool& operator=(const PicturePool&) = delete;

    // A picture of the size whose pixels are left as they come. Throws std::bad_alloc.
    ffmpeg::FramePtr take();

private:
    PixelSize size_;
    int bytes_ = 0;
    AVBufferPool* pool_ = nullptr;
};

}  // namespace tarvi
