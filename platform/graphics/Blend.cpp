#include "platform/graphics/Blend.h"

#include <algorithm>

#include "platform/graphics/Cairo.h"
#include "platform/graphics/ImageNode.h"

namespace tarvi::graphics {
namespace {

cairo_operator_t cairoOperator(BlendMode mode) {
    switch (mode) {
        case BlendMode::multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::screen: return CAIRO_OPERATOR_SCREEN;
        case BlendMode::overlay: return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::softLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case BlendMode::sourceOver:
        case BlendMode::addition:
        case BlendMode::maximum: break;
    }
    return CAIRO_OPERATOR_OVER;
}

// Combines each byte of the top picture with the one under it; done here rather than by Cairo,
// which passes over top pixels without alpha (additive layers may carry colour without alpha).
template <typename Combine>
void combineOnto(PixelBuffer& target, const PixelBuffer& top, Combine combine) {
    auto* out = target.data();
    const auto* in = top.data();
    const std::size_t count = target.pixels().size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t a = out[i], b = in[i];
        out[i] = Pixel::pack(combine(Pixel::alpha(a), Pixel::alpha(b)), combine(Pixel::red(a), Pixel::red(b)),
                             combine(Pixel::green(a), Pixel::green(b)), combine(Pixel::blue(a), Pixel::blue(b)));
    }
    target.setOpaque(false);
}

bool ownKernel(BlendMode mode) { return mode == BlendMode::maximum || mode == BlendMode::addition; }

class BlendNode final : public ComputedNode {
public:
    BlendNode(Image top, Image bottom, BlendMode mode) : top_(std::move(top)), bottom_(std::move(bottom)), mode_(mode) {}

    Rect extent() const override { return top_.extent().united(bottom_.extent()); }
    // Every blend of clear onto clear is clear.
    Rect inkExtent() const override { return top_.inkExtent().united(bottom_.inkExtent()); }

    bool opaqueOver(const Rect& area) const override {
        return mode_ == BlendMode::sourceOver && (top_.opaqueOver(area) || bottom_.opaqueOver(area));
    }

    void paint(const PaintRequest& request) const override {
        // Source over is associative, and any blend onto a clear target equals the blend
        // itself, so the two pictures can be painted straight onto the target.
        const bool direct = request.op == CAIRO_OPERATOR_OVER && request.opacity == 1 && !request.clamp &&
                            !ownKernel(mode_) && (mode_ == BlendMode::sourceOver || request.targetClear);
        if (!direct) {
            ComputedNode::paint(request);
            return;
        }
        if (hidesBottom(Painting::visibleArea(request, extent()))) {
            top_.paint(request.context, CAIRO_OPERATOR_OVER, request.targetClear);
            return;
        }
        bottom_.paint(request.context, CAIRO_OPERATOR_OVER, request.targetClear);
        top_.paint(request.context, cairoOperator(mode_), false);
    }

    bool sampledParts(const Rect& area, bool clamped, std::vector<SampledPart>& parts,
                      std::vector<InkLayer>* layers) const override {
        if (clamped || mode_ != BlendMode::sourceOver) return false;
        const Rect shown = top_.extent().intersection(area);
        const Rect ink = top_.inkExtent().intersection(area).integral();
        // Where the top is clear (the margins of a line of text, a sticker) the bottom shows.
        if (shown.isEmpty() || ink.isEmpty()) return bottom_.sampledParts(area, parts, layers);
        const std::size_t firstPart = parts.size();
        const std::size_t firstLayer = layers != nullptr ? layers->size() : 0;
        if (sampledWhole(area, shown, parts, layers)) return true;
        // Else the bottom makes all the area and the top is laid over it where it shows ink,
        // unless it hides the bottom there: then drawing it alone is cheaper.
        if (layers == nullptr || top_.opaqueOver(shown)) return false;
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(firstPart), parts.end());
        layers->erase(layers->begin() + static_cast<std::ptrdiff_t>(firstLayer), layers->end());
        if (!bottom_.sampledParts(area, parts, layers)) return false;
        layers->push_back({top_, ink});
        return true;
    }

    PixelBuffer renderArea(const Rect& area) const override {
        if (hidesBottom(area)) return top_.render(area);
        PixelBuffer pixels = bottom_.render(area);
        if (mode_ == BlendMode::maximum) {
            combineOnto(pixels, top_.render(area), [](std::uint32_t a, std::uint32_t b) { return std::max(a, b); });
            return pixels;
        }
        if (mode_ == BlendMode::addition) {
            combineOnto(pixels, top_.render(area), [](std::uint32_t a, std::uint32_t b) { return std::min(a + b, 255u); });
            return pixels;
        }
        const CairoSurface surface = Cairo::surfaceOf(pixels);
        {
            const CairoContext context = Cairo::contextFor(surface.get(), area);
            top_.paint(context.get(), cairoOperator(mode_), false);
        }
        cairo_surface_flush(surface.get());
        return pixels;
    }

private:
    // Where the top shows it is sampled whole, on whole pixels, and so opaque; the bottom makes
    // the rest of the area.
    bool sampledWhole(const Rect& area, const Rect& shown, std::vector<SampledPart>& parts,
                      std::vector<InkLayer>* layers) const {
        if (shown.integral() != shown || !top_.sampledParts(shown, parts, layers)) return false;
        const Rect rest[] = {
            {area.x, area.y, area.width, shown.y - area.y},
            {area.x, shown.maxY(), area.width, area.maxY() - shown.maxY()},
            {area.x, shown.y, shown.x - area.x, shown.height},
            {shown.maxX(), shown.y, area.maxX() - shown.maxX(), shown.height},
        };
        for (const Rect& part : rest)
            if (!part.isEmpty() && !bottom_.sampledParts(part, parts, layers)) return false;
        return true;
    }

    // An opaque top laid over by source over leaves nothing of the bottom to see.
    bool hidesBottom(const Rect& area) const { return mode_ == BlendMode::sourceOver && top_.opaqueOver(area); }

    Image top_;
    Image bottom_;
    BlendMode mode_;
};

class MaskBlendNode final : public ComputedNode {
public:
    MaskBlendNode(Image image, Image mask, Image background)
        : image_(std::move(image)), mask_(std::move(mask)), background_(std::move(background)) {}

    Rect extent() const override { return image_.extent().united(background_.extent()); }

    PixelBuffer renderArea(const Rect& area) const override {
        PixelBuffer out = background_.render(area);
        const PixelBuffer image = image_.render(area);
        const PixelBuffer mask = mask_.render(area);
        const std::size_t count = out.pixels().size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t m = mask.data()[i];
            // Rec. 709 luminance in 8.8 fixed point (54 + 183 + 19 = 256).
            const std::uint32_t weight = (54 * Pixel::red(m) + 183 * Pixel::green(m) + 19 * Pixel::blue(m)) >> 8;
            const std::uint32_t a = image.data()[i], b = out.data()[i];
            const auto mix = [weight](std::uint32_t x, std::uint32_t y) {
                return (x * weight + y * (255 - weight) + 127) / 255;
            };
            out.data()[i] = Pixel::pack(mix(Pixel::alpha(a), Pixel::alpha(b)), mix(Pixel::red(a), Pixel::red(b)),
                                        mix(Pixel::green(a), Pixel::green(b)), mix(Pixel::blue(a), Pixel::blue(b)));
        }
        out.setOpaque(out.opaque() && image.opaque());
        return out;
    }

private:
    Image image_;
    Image mask_;
    Image background_;
};

}  // namespace

Image blend(const Image& top, const Image& bottom, BlendMode mode) {
    if (top.isEmpty() && mode == BlendMode::sourceOver) return bottom;
    if (bottom.isEmpty() && mode == BlendMode::sourceOver) return top;
    return Image(std::make_shared<BlendNode>(top, bottom, mode));
}

Image blendWithMask(const Image& image, const Image& mask, const Image& background) {
    return Image(std::make_shared<MaskBlendNode>(image, mask, background));
}

}  // namespace tarvi::graphics
