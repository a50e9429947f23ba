#include "app/Editor/Player/FrameImage.h"

namespace tarvi {

namespace {

using Holder = std::shared_ptr<const graphics::PixelBuffer>;

void release(void* holder) { std::unique_ptr<Holder>(static_cast<Holder*>(holder)); }

}  // namespace

QImage frameImage(std::shared_ptr<const graphics::PixelBuffer> frame) {
    if (!frame || frame->empty()) return {};
    const auto* pixels = reinterpret_cast<const uchar*>(frame->data());
    const int width = frame->width();
    const int height = frame->height();
    const int stride = frame->stride();
    // The image owns one reference to the frame, handed back when Qt releases the pixels.
    auto holder = std::make_unique<Holder>(std::move(frame));
    QImage image(pixels, width, height, stride, QImage::Format_ARGB32_Premultiplied, &release, holder.get());
    holder.release();
    return image;
}

}  // namespace tarvi
