#include "platform/media/DecodedPicture.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ImageNode.h"
#include "platform/media/PictureConversion.h"

namespace tarvi {

namespace {

using graphics::PixelBox;
using graphics::Rect;

class DecodedPictureNode final : public graphics::ImageNode {
public:
    explicit DecodedPictureNode(std::shared_ptr<const DecodedPicture> picture) : picture_(std::move(picture)) {}

    Rect extent() const override { return {0, 0, double(frame().width), double(frame().height)}; }

    bool opaqueOver(const Rect& area) const override { return extent().contains(area); }

    std::optional<graphics::PixelBuffer> pixelsOf(const Rect& area) const override {
        const PixelBox box = boxOf(area);
        PixelBox converted;
        graphics::PixelBuffer pixels = PictureConversion::toPixels(frame(), box, converted);
        if (converted == box) return pixels;
        // Widened for the conversion: the asked part alone.
        graphics::PixelBuffer part = graphics::PixelBuffer::uninitialised(box.width(), box.height());
        for (int y = 0; y < box.height(); ++y)
            std::copy_n(pixels.row(y + box.top - converted.top) + (box.left - converted.left), box.width(), part.row(y));
        part.setOpaque(true);
        return part;
    }

    bool sampledParts(const Rect& area, bool clamped, std::vector<graphics::SampledPart>& parts,
                      std::vector<graphics::InkLayer>*) const override {
        // Beyond the edges samples are read as transparent unless the edges repeat: only parts
        // a pixel clear of them are the samples alone.
        if (!inEncoderForm(frame()) || !(clamped || extent().insetBy(1, 1).contains(area))) return false;
        parts.push_back({area, this, graphics::Affine{}});
        return true;
    }

    const AVFrame& frame() const { return *picture_->frame; }

    void paint(const graphics::PaintRequest& request) const override {
        // The part the drawing shows, and a pixel around it that filtering between pixels reads.
        const Rect visible = graphics::Painting::visibleArea(request, extent());
        if (visible.isEmpty()) return;
        const Rect area = visible.insetBy(-1, -1).intersection(extent());
        PixelBox converted;
        // Drawn well below its size, the picture is shrunk by the scaler as it is converted: far
        // fewer pixels are made, and drawing them needs no filter that reads every one.
        const int factor = PictureConversion::shrinkFactor(frame(), drawnScale(request));
        const graphics::PixelBuffer pixels = factor > 1
                                                 ? PictureConversion::toShrunkPixels(frame(), boxOf(area), factor, converted)
                                                 : PictureConversion::toPixels(frame(), boxOf(area), converted);
        // Back to this picture's y-up space: the lower-left corner of what was converted.
        const Rect made = rectOf(converted);
        graphics::Painting::paintPixels(request, pixels, {made.x, made.y}, factor);
    }

private:
    // The size a pixel of the picture is drawn at, as the painting's own filters weigh it.
    static double drawnScale(const graphics::PaintRequest& request) {
        cairo_matrix_t toDevice;
        cairo_get_matrix(request.context, &toDevice);
        const double scale = std::sqrt(std::abs(toDevice.xx * toDevice.yy - toDevice.xy * toDevice.yx));
        return std::isfinite(scale) ? scale : 1;
    }

    // Samples the encoder takes as they are, where the files say so or, for HD pictures that do
    // not say, as toPixels() reads them.
    static bool inEncoderForm(const AVFrame& picture) {
        const bool bt709 = picture.colorspace == AVCOL_SPC_BT709 ||
                           (picture.colorspace == AVCOL_SPC_UNSPECIFIED && picture.height >= 720);
        return picture.format == AV_PIX_FMT_YUV420P && bt709 && picture.color_range != AVCOL_RANGE_JPEG;
    }

    // An area of whole pixels in y-up space as a box of rows counted from the top, and back.
    PixelBox boxOf(const Rect& area) const {
        const int height = frame().height;
        return {static_cast<int>(area.x), height - static_cast<int>(area.maxY()), static_cast<int>(area.maxX()),
                height - static_cast<int>(area.y)};
    }
    Rect rectOf(const PixelBox& box) const {
        return {double(box.left), double(frame().height - box.bottom), double(box.width()), double(box.height())};
    }

    std::shared_ptr<const DecodedPicture> picture_;
};

}  // namespace

const AVFrame* decodedFrameOf(const graphics::SampledPart& part) {
    const auto* node = dynamic_cast<const DecodedPictureNode*>(part.node);
    return node != nullptr ? &node->frame() : nullptr;
}

graphics::Image imageOf(std::shared_ptr<const DecodedPicture> picture) {
    if (!picture || picture->frame->width <= 0 || picture->frame->height <= 0) return {};
    return graphics::Image(std::make_shared<const DecodedPictureNode>(std::move(picture)));
}

}  // namespace tarvi
