#include "platform/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/graphics/AffineSampler.h"
#include "platform/graphics/Blend.h"
#include "platform/graphics/Cairo.h"
#include "platform/graphics/ImageNode.h"
#include "platform/graphics/RasterTarget.h"

namespace tarvi::graphics {
namespace {

// Pixels placed with their lower-left corner at the origin of node space.
class RasterNode final : public ImageNode {
public:
    explicit RasterNode(std::shared_ptr<const PixelBuffer> pixels) : pixels_(std::move(pixels)) {}
    Rect extent() const override { return {0, 0, double(pixels_->width()), double(pixels_->height())}; }
    Rect inkExtent() const override {
        // Node space is y-up; the box's rows run down from the buffer's top edge.
        const PixelBox& box = ink();
        if (box.isEmpty()) return {};
        return {double(box.left), double(pixels_->height() - box.bottom), double(box.width()), double(box.height())};
    }
    void paint(const PaintRequest& request) const override { Painting::paintInk(request, *pixels_, ink(), {0, 0}); }

    bool opaqueOver(const Rect& area) const override { return pixels_->opaque() && extent().contains(area); }

    std::optional<PixelBuffer> pixelsOf(const Rect& area) const override {
        // Node space is y-up; the buffer's rows run down from its top edge.
        const auto left = static_cast<int>(area.x), top = static_cast<int>(pixels_->height() - area.maxY());
        PixelBuffer part = PixelBuffer::uninitialised(static_cast<int>(area.width), static_cast<int>(area.height));
        for (int y = 0; y < part.height(); ++y)
            std::memcpy(part.row(y), pixels_->row(top + y) + left, static_cast<std::size_t>(part.width()) * 4);
        part.setOpaque(pixels_->opaque());
        return part;
    }

private:
    // Found once, when first painted: many pictures are made to be read rather than painted.
    const PixelBox& ink() const {
        std::call_once(inkFound_, [this] {
            ink_ = pixels_->opaque() ? PixelBox{0, 0, pixels_->width(), pixels_->height()} : inkBox(*pixels_);
        });
        return ink_;
    }

    std::shared_ptr<const PixelBuffer> pixels_;
    // Written once under inkFound_, then only read.
    mutable std::once_flag inkFound_;
    mutable PixelBox ink_;
};

// A picture with pending operations, kept whole as one node when a further operation cannot be
// folded into them (a rotation after a crop, a second clamp).
class NestedNode final : public ImageNode {
public:
    explicit NestedNode(Image inner) : inner_(std::move(inner)) {}
    Rect extent() const override { return inner_.extent(); }
    Rect inkExtent() const override { return inner_.inkExtent(); }
    bool opaqueOver(const Rect& area) const override { return inner_.opaqueOver(area); }
    bool sampledParts(const Rect& area, bool clamped, std::vector<SampledPart>& parts,
                      std::vector<InkLayer>* layers) const override {
        return !clamped && inner_.sampledParts(area, parts, layers);
    }
    void paint(const PaintRequest& request) const override {
        if (request.opacity == 1 && !request.clamp) {
            inner_.paint(request.context, request.op, request.targetClear);
            return;
        }
        const Rect area = Painting::visibleArea(request, extent());
        if (area.isEmpty()) return;
        Painting::paintPixels(request, inner_.render(area), {area.x, area.y});
    }

private:
    Image inner_;
};

double unitOpacity(double opacity) { return std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0); }

void clipTo(cairo_t* context, const Rect& rect) {
    cairo_rectangle(context, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(context);
}

}  // namespace

Image::Image(PixelBuffer pixels) : Image(std::make_shared<const PixelBuffer>(std::move(pixels))) {}

Image::Image(std::shared_ptr<const PixelBuffer> pixels) {
    if (pixels && !pixels->empty()) node_ = std::make_shared<RasterNode>(std::move(pixels));
}

Image::Image(std::shared_ptr<const ImageNode> node) : node_(std::move(node)) {}

Rect Image::extent() const {
    if (!node_) return {};
    const Rect base = clamped_ ? Rect::infinite() : node_->extent();
    if (base.isEmpty()) return {};
    return transform_.apply(base).intersection(crop_);
}

Rect Image::inkExtent() const {
    if (!node_ || opacity_ == 0) return {};
    if (clamped_) return extent();
    Rect ink = node_->inkExtent();
    if (ink.isEmpty()) return {};
    if (!movesByWholePixels()) {
        // Filtering reads a node pixel further, and a shrinking filter as far again as a pixel
        // of this picture spans in the node.
        const Affine back = transform_.inverted();
        const double span = std::sqrt(back.a * back.a + back.b * back.b + back.c * back.c + back.d * back.d);
        ink = ink.insetBy(-1 - span, -1 - span);
    }
    return transform_.apply(ink).intersection(extent());
}

Image Image::nested() const { return Image(std::make_shared<NestedNode>(*this)); }

Image Image::transformed(const Affine& map) const {
    if (!node_) return *this;
    if (!map.invertible()) return {};
    if (!crop_.isInfinite() && !map.keepsAxes()) return nested().transformed(map);
    Image result = *this;
    result.transform_ = map.after(transform_);
    if (!crop_.isInfinite()) result.crop_ = map.apply(crop_);
    return result;
}

Image Image::cropped(const Rect& rect) const {
    if (!node_ || rect.isInfinite()) return *this;
    // A rectangle holding all there is changes nothing; keeping it as a crop would only make a
    // later turn nest the picture and clip it along a slanted edge.
    if (rect.contains(extent())) return *this;
    Image result = *this;
    result.crop_ = crop_.intersection(rect);
    if (result.crop_.isEmpty()) return {};
    return result;
}

Image Image::faded(double opacity) const {
    Image result = *this;
    result.opacity_ = opacity_ * unitOpacity(opacity);
    return result;
}

Image Image::clampedToExtent() const {
    if (!node_) return *this;
    const Rect visible = extent();
    if (visible.isInfinite()) return *this;
    if (clamped_ || !transform_.keepsAxes()) return nested().clampedToExtent();
    Image result = *this;
    result.clamped_ = true;
    result.clamp_ = transform_.inverted().apply(visible);
    result.crop_ = Rect::infinite();
    return result;
}

Image Image::composited(const Image& background) const { return blend(*this, background, BlendMode::sourceOver); }

void Image::paint(cairo_t* context, int cairoOperator, bool targetClear) const {
    if (!node_ || opacity_ == 0) return;
    cairo_save(context);
    if (!crop_.isInfinite()) clipTo(context, crop_);
    cairo_matrix_t map;
    cairo_matrix_init(&map, transform_.a, transform_.b, transform_.c, transform_.d, transform_.tx, transform_.ty);
    cairo_transform(context, &map);
    PaintRequest request;
    request.context = context;
    request.opacity = opacity_;
    request.clamp = clamped_ ? &clamp_ : nullptr;
    request.op = static_cast<cairo_operator_t>(cairoOperator);
    request.targetClear = targetClear;
    node_->paint(request);
    cairo_restore(context);
}

std::optional<PixelBuffer> ImageNode::pixelsOf(const Rect&) const { return std::nullopt; }

bool ImageNode::opaqueOver(const Rect&) const { return false; }

bool ImageNode::sampledParts(const Rect&, bool, std::vector<SampledPart>&, std::vector<InkLayer>*) const { return false; }

namespace {
// Mapping an area to a node's space and back leaves rounding errors on its edges, whole numbers
// in the caller's space; they are put back.
double unrounded(double value) {
    const double whole = std::round(value);
    return std::abs(value - whole) < 1e-6 ? whole : value;
}
}  // namespace

bool Image::sampledParts(const Rect& area, std::vector<SampledPart>& parts, std::vector<InkLayer>* layers) const {
    const Affine& t = transform_;
    if (!node_ || opacity_ != 1 || area.isEmpty() || area.isInfinite() || !crop_.contains(area)) return false;
    // Only maps that keep rows rows, and the same way round.
    if (t.b != 0 || t.c != 0 || !(t.a > 0) || !(t.d > 0) || !t.invertible()) return false;
    const Affine back = t.inverted();
    const std::size_t first = parts.size();
    const std::size_t firstLayer = layers != nullptr ? layers->size() : 0;
    if (!node_->sampledParts(back.apply(area), clamped_, parts, layers)) return false;
    const auto mappedBack = [&t](const Rect& r) {
        const Rect mapped = t.apply(r);
        const double left = unrounded(mapped.x), bottom = unrounded(mapped.y);
        return Rect{left, bottom, unrounded(mapped.maxX()) - left, unrounded(mapped.maxY()) - bottom};
    };
    for (std::size_t i = first; i < parts.size(); ++i) {
        parts[i].area = mappedBack(parts[i].area);
        parts[i].toNode = parts[i].toNode.after(back);
    }
    if (layers == nullptr || t.isIdentity()) return true;
    for (std::size_t i = firstLayer; i < layers->size(); ++i) {
        InkLayer& layer = (*layers)[i];
        layer.picture = layer.picture.transformed(t);
        // Laid pixel for pixel, so only on whole pixels.
        layer.area = mappedBack(layer.area);
        if (layer.area.integral() != layer.area) return false;
    }
    return true;
}

bool Image::movesByWholePixels() const {
    const Affine& t = transform_;
    return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == std::round(t.tx) && t.ty == std::round(t.ty);
}

bool Image::opaqueOver(const Rect& area) const {
    if (!node_ || opacity_ < 1 || area.isEmpty() || !crop_.contains(area)) return false;
    // The node pixels that the area's samples read: filtering between pixels reaches one further,
    // and a shrinking filter as far again as a pixel of the area spans in the node.
    const Affine back = transform_.inverted();
    Rect reach = back.apply(area);
    if (!movesByWholePixels()) {
        const double span = std::sqrt(back.a * back.a + back.b * back.b + back.c * back.c + back.d * back.d);
        reach = reach.insetBy(-1 - span, -1 - span);
    }
    // Beyond a clamp its edge pixels are read.
    if (clamped_) reach = reach.pulledInto(clamp_);
    return !reach.isEmpty() && node_->opaqueOver(reach);
}

std::optional<PixelBuffer> Image::unpaintedPixels(const Rect& area) const {
    const Affine& t = transform_;
    if (!node_ || clamped_ || opacity_ != 1 || !movesByWholePixels() || !crop_.contains(area)) return std::nullopt;
    const Rect nodeArea{area.x - t.tx, area.y - t.ty, area.width, area.height};
    if (!node_->extent().contains(nodeArea)) return std::nullopt;
    return node_->pixelsOf(nodeArea);
}

PixelBuffer Image::render(const Rect& region) const {
    const Rect area = region.integral();
    if (area.isEmpty() || area.isInfinite()) return {};
    if (std::optional<PixelBuffer> own = unpaintedPixels(area)) return std::move(*own);
    // A surely opaque picture paints over every pixel, so its buffer needs no clearing first.
    const bool opaque = opaqueOver(area);
    const auto width = static_cast<int>(area.width), height = static_cast<int>(area.height);
    PixelBuffer pixels = opaque ? PixelBuffer::uninitialised(width, height) : PixelBuffer(width, height);
    if (pixels.empty()) return pixels;
    pixels.setOpaque(opaque);
    const CairoSurface surface = Cairo::surfaceOf(pixels);
    {
        const CairoContext context = Cairo::contextFor(surface.get(), area);
        paint(context.get(), CAIRO_OPERATOR_OVER, true);
    }
    cairo_surface_flush(surface.get());
    return pixels;
}

void Image::renderInto(PixelBuffer& target, const Rect& region) const {
    if (target.empty()) return;
    const Rect area{region.x, region.y, double(target.width()), double(target.height())};
    const CairoSurface surface = Cairo::surfaceOf(target);
    {
        const CairoContext context = Cairo::contextFor(surface.get(), area);
        paint(context.get(), CAIRO_OPERATOR_OVER, false);
    }
    cairo_surface_flush(surface.get());
    target.setOpaque(false);
}

namespace Painting {
namespace {

// Pixels laid onto a clear image target one to one are copied row by row: faster than
// compositing, and colour without alpha (which additive layers carry) survives, where Cairo
// would drop it as clear. Only rectangular clips qualify; false leaves the painting to Cairo.
// Only the buffer's `part` is copied, the buffer's top-left corner lying at (deviceLeft, deviceTop).
bool copyOnto(cairo_t* context, const PixelBuffer& pixels, const PixelBox& part, double deviceLeft, double deviceTop) {
    const std::optional<RasterTarget> target = RasterTarget::of(context);
    if (!target) return false;
    const TargetRows& rows = target->pixels();
    const Rect placed = Rect{deviceLeft + part.left, deviceTop + part.top, double(part.width()), double(part.height())}
                            .intersection({0, 0, double(rows.width), double(rows.height)});
    if (placed.isEmpty()) return true;
    // Whole numbers within the target, or the buffer would not reach it.
    const PixelBox placedBox{static_cast<int>(placed.x), static_cast<int>(placed.y), static_cast<int>(placed.maxX()),
                             static_cast<int>(placed.maxY())};
    const auto left = static_cast<int>(deviceLeft), top = static_cast<int>(deviceTop);
    for (const PixelBox& box : target->clip()) {
        const PixelBox copied = box.intersection(placedBox);
        if (copied.isEmpty()) continue;
        for (int y = copied.top; y < copied.bottom; ++y)
            std::memcpy(rows.row(y) + copied.left, pixels.row(y - top) + (copied.left - left),
                        static_cast<std::size_t>(copied.width()) * 4);
    }
    return true;
}

// Pixels laid through a scaling or turning map onto an image target with a rectangular clip
// are sampled by our own bilinear loops, several times faster than Cairo's general path and
// within two levels of it. False leaves the painting to Cairo.
bool sampleOnto(const PaintRequest& request, const SourceRows& view, bool opaque, const cairo_matrix_t& userToView) {
    cairo_matrix_t deviceToView;
    cairo_get_matrix(request.context, &deviceToView);
    if (cairo_matrix_invert(&deviceToView) != CAIRO_STATUS_SUCCESS) return false;
    cairo_matrix_multiply(&deviceToView, &deviceToView, &userToView);
    const cairo_matrix_t& m = deviceToView;
    const Affine map{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    const auto edges = request.clamp ? AffineSampler::Edges::repeated : AffineSampler::Edges::transparent;
    const std::optional<AffineSampler> sampler = AffineSampler::make(view, opaque, map, edges);
    if (!sampler) return false;
    const std::optional<RasterTarget> target = RasterTarget::of(request.context);
    if (!target) return false;
    // Every box shares the target, so a refusal comes at the first, before anything is painted.
    for (const PixelBox& box : target->clip())
        if (!sampler->paint(target->pixels(), box, request.opacity, request.targetClear)) return false;
    return true;
}

// Paints the buffer's `part`, the rest of it taken as clear.
void paintPart(const PaintRequest& request, const PixelBuffer& pixels, const PixelBox& part, Point origin, double size) {
    const int left = part.left, top = part.top, width = part.width(), height = part.height();
    cairo_t* context = request.context;
    cairo_matrix_t toDevice;
    cairo_get_matrix(context, &toDevice);
    const auto whole = [](double v) { return v == std::round(v); };
    // Pixels that land on device pixels one to one (user space is y-up, the device y-down).
    const bool pixelExact = size == 1 && toDevice.xx == 1 && toDevice.yy == -1 && toDevice.xy == 0 && toDevice.yx == 0 &&
                            whole(toDevice.x0 + origin.x) && whole(toDevice.y0 - origin.y);
    if (pixelExact && !request.clamp && request.opacity == 1 && request.op == CAIRO_OPERATOR_OVER && request.targetClear &&
        copyOnto(context, pixels, part, toDevice.x0 + origin.x, toDevice.y0 - origin.y - pixels.height()))
        return;
    // User space is y-up; the view's rows run downwards from its top edge.
    cairo_matrix_t place;
    cairo_matrix_init(&place, 1 / size, 0, 0, -1 / size, -origin.x / size - left, origin.y / size + pixels.height() - top);
    // Down to half size the four nearest pixels hold every source pixel (exactly a 2 × 2
    // average at half size); below that every source pixel must count.
    const double deviceScale = std::sqrt(std::abs(toDevice.xx * toDevice.yy - toDevice.xy * toDevice.yx)) * size;
    const bool bilinear = deviceScale >= 0.499;
    if (!pixelExact && bilinear && request.op == CAIRO_OPERATOR_OVER &&
        sampleOnto(request, SourceRows{pixels.row(top) + left, width, height, pixels.width()}, pixels.opaque(), place))
        return;
    const CairoSurface view = Cairo::viewOf(pixels, left, top, width, height, pixelExact);
    const CairoPattern pattern(cairo_pattern_create_for_surface(view.get()));
    cairo_pattern_set_matrix(pattern.get(), &place);
    cairo_pattern_set_extend(pattern.get(), request.clamp ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_pattern_set_filter(pattern.get(), bilinear ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
    cairo_set_operator(context, request.op);
    cairo_set_source(context, pattern.get());
    if (request.opacity < 1) {
        cairo_paint_with_alpha(context, request.opacity);
    } else {
        cairo_paint(context);
    }
}

}  // namespace

Rect visibleArea(const PaintRequest& request, const Rect& extent) {
    double x1, y1, x2, y2;
    cairo_clip_extents(request.context, &x1, &y1, &x2, &y2);
    Rect visible{x1, std::min(y1, y2), x2 - x1, std::abs(y2 - y1)};
    // Beyond the clamp only its edge pixels are seen.
    if (request.clamp) visible = visible.pulledInto(*request.clamp);
    const Rect area = visible.intersection(extent).integral();
    return area.isInfinite() ? Rect{} : area;
}

void paintPixels(const PaintRequest& request, const PixelBuffer& pixels, Point origin, double pixelSize) {
    if (pixels.empty()) return;
    const double size = pixelSize;
    // The part of the buffer to read: all of it, or the clamp's part, whose edges are repeated.
    PixelBox part{0, 0, pixels.width(), pixels.height()};
    if (request.clamp) {
        const Rect c = request.clamp->integral();
        const double bufferTop = origin.y + pixels.height() * size;
        part.left = static_cast<int>(std::clamp((c.x - origin.x) / size, 0.0, double(pixels.width() - 1)));
        part.top = static_cast<int>(std::clamp((bufferTop - c.maxY()) / size, 0.0, double(pixels.height() - 1)));
        part.right = static_cast<int>(std::clamp(std::ceil((c.maxX() - origin.x) / size), double(part.left + 1), double(pixels.width())));
        part.bottom = static_cast<int>(std::clamp(std::ceil((bufferTop - c.y) / size), double(part.top + 1), double(pixels.height())));
    }
    paintPart(request, pixels, part, origin, size);
}

void paintInk(const PaintRequest& request, const PixelBuffer& pixels, const PixelBox& ink, Point origin) {
    // A clamp repeats the buffer's edges, which may lie outside the ink; a clear buffer painted
    // other than over may still clear the target.
    if (request.clamp || (ink.isEmpty() && request.op != CAIRO_OPERATOR_OVER)) {
        paintPixels(request, pixels, origin);
        return;
    }
    if (!ink.isEmpty()) paintPart(request, pixels, ink, origin, 1);
}

}  // namespace Painting

void ComputedNode::paint(const PaintRequest& request) const {
    const Rect area = Painting::visibleArea(request, request.clamp ? request.clamp->intersection(extent()) : extent());
    if (area.isEmpty()) return;
    Painting::paintPixels(request, renderArea(area), {area.x, area.y});
}

}  // namespace tarvi::graphics
