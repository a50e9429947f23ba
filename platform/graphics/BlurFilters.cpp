#include "platform/graphics/BlurFilters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/graphics/Blend.h"
#include "platform/graphics/Cairo.h"
#include "platform/graphics/GaussianKernel.h"
#include "platform/graphics/ImageNode.h"
#include "platform/graphics/StreakKernel.h"

namespace tarvi::graphics {
namespace {

bool usable(double v) { return std::isfinite(v) && v > 0; }

// Beyond these a blur's reach would ask for pictures far larger than any frame; larger values
// act as these.
constexpr double kLargestSigma = 1000;
constexpr double kLargestRadius = 2000;
constexpr double kLongestZoomReach = 4096;

int reach(double v) { return static_cast<int>(std::ceil(v)); }

Rect grown(const Rect& rect, double by) { return rect.isInfinite() ? rect : rect.insetBy(-by, -by); }

class GaussianBlurNode final : public ComputedNode {
public:
    GaussianBlurNode(Image input, double sigma) : input_(std::move(input)), sigma_(sigma), margin_(reach(3 * sigma)) {}
    Rect extent() const override { return grown(input_.extent(), margin_); }

    void paint(const PaintRequest& request) const override {
        if (request.clamp) {
            ComputedNode::paint(request);
            return;
        }
        const Rect area = Painting::visibleArea(request, extent());
        if (!area.isEmpty()) paintBlur(request, area);
    }

    PixelBuffer renderArea(const Rect& area) const override {
        // The blur's reduced pixels cover the area and more, and replace what the buffer held.
        PixelBuffer pixels = PixelBuffer::uninitialised(static_cast<int>(area.width), static_cast<int>(area.height));
        const CairoSurface surface = Cairo::surfaceOf(pixels);
        {
            const CairoContext context = Cairo::contextFor(surface.get(), area);
            PaintRequest request;
            request.context = context.get();
            request.op = CAIRO_OPERATOR_SOURCE;
            paintBlur(request, area);
        }
        cairo_surface_flush(surface.get());
        return pixels;
    }

private:
    // Blurs what the area needs at a reduced resolution and paints it scaled back up.
    void paintBlur(const PaintRequest& request, const Rect& area) const {
        const int factor = GaussianKernel::reduction(sigma_);
        // Drawn at up to half size by Cairo (which averages 2 × 2 blocks there), halved again
        // here when a quarter is enough.
        const int drawn = std::min(factor, 2);
        const double unit = factor;
        const Rect needed = area.insetBy(-margin_, -margin_);
        const int smallWidth = static_cast<int>(std::ceil(needed.width / unit));
        const int smallHeight = static_cast<int>(std::ceil(needed.height / unit));
        const Rect covered{needed.x, needed.maxY() - smallHeight * unit, smallWidth * unit, smallHeight * unit};
        PixelBuffer small(smallWidth * (factor / drawn), smallHeight * (factor / drawn));
        if (small.empty()) return;
        {
            const CairoSurface surface = Cairo::surfaceOf(small);
            const CairoContext context(cairo_create(surface.get()));
            cairo_matrix_t toSmall;
            cairo_matrix_init(&toSmall, 1.0 / drawn, 0, 0, -1.0 / drawn, -covered.x / drawn, covered.maxY() / drawn);
            cairo_set_matrix(context.get(), &toSmall);
            input_.paint(context.get(), CAIRO_OPERATOR_OVER, true);
            cairo_surface_flush(surface.get());
        }
        if (drawn < factor) small = GaussianKernel::halved(small);
        GaussianKernel::blur(small, sigma_ / factor);
        cairo_save(request.context);
        cairo_rectangle(request.context, area.x, area.y, area.width, area.height);
        cairo_clip(request.context);
        Painting::paintPixels(request, small, {covered.x, covered.y}, factor);
        cairo_restore(request.context);
    }

    Image input_;
    double sigma_;
    int margin_;
};

// Streaks reaching at least this many pixels show no detail finer than two pixels: they are
// worked out at half size, a quarter of the samples, and scaled back up.
constexpr double kHalvingReach = 24;

// The input over the region, each pixel the average of a `factor` × `factor` block of it
// (factor 1 or 2), top-aligned: its top-left pixel covers the region's top-left corner. Halved
// pictures are drawn a strip at a time, so that the full-size pixels never all exist at once.
PixelBuffer drawnAt(const Image& input, const Rect& region, int factor) {
    if (factor == 1) return input.render(region);
    const int width = static_cast<int>(region.width), height = static_cast<int>(region.height);
    // Every strip is rendered whole, so together they write every pixel.
    PixelBuffer half = PixelBuffer::uninitialised((width + 1) / 2, (height + 1) / 2);
    constexpr int kStripRows = 64;
    for (int top = 0; top < height; top += kStripRows) {
        const int rows = std::min(kStripRows, height - top);
        GaussianKernel::halveInto(input.render({region.x, region.maxY() - top - rows, region.width, double(rows)}), half,
                                  top / 2);
    }
    return half;
}

// An output buffer on a grid of factor × factor pixels over the area, for the streaks to fill.
PixelBuffer gridOver(const Rect& area, int factor) {
    return PixelBuffer::uninitialised(static_cast<int>(std::ceil(area.width / factor)),
                                      static_cast<int>(std::ceil(area.height / factor)));
}

// A blur that averages samples along a path from each pixel. Streaks that reach far are worked
// out at half size and painted scaled up, their edge pixels repeated so that scaling blends
// nothing transparent into the edges.
class StreakNode : public ComputedNode {
public:
    void paint(const PaintRequest& request) const override {
        if (request.clamp) {
            ComputedNode::paint(request);
            return;
        }
        const Rect area = Painting::visibleArea(request, extent());
        if (area.isEmpty()) return;
        if (streakLength(area) < kHalvingReach) {
            Painting::paintPixels(request, streaked(area, 1), {area.x, area.y});
            return;
        }
        const PixelBuffer half = streaked(area, 2);
        const Rect covered{area.x, area.maxY() - half.height() * 2.0, half.width() * 2.0, half.height() * 2.0};
        PaintRequest scaled = request;
        scaled.clamp = &covered;
        cairo_save(request.context);
        cairo_rectangle(request.context, area.x, area.y, area.width, area.height);
        cairo_clip(request.context);
        Painting::paintPixels(scaled, half, {covered.x, covered.y}, 2);
        cairo_restore(request.context);
    }

    PixelBuffer renderArea(const Rect& area) const override {
        if (streakLength(area) < kHalvingReach) return streaked(area, 1);
        PixelBuffer pixels(static_cast<int>(area.width), static_cast<int>(area.height));
        const CairoSurface surface = Cairo::surfaceOf(pixels);
        {
            const CairoContext context = Cairo::contextFor(surface.get(), area);
            PaintRequest request;
            request.context = context.get();
            request.targetClear = true;
            paint(request);
        }
        cairo_surface_flush(surface.get());
        return pixels;
    }

protected:
    // How far the streaks over the area reach at most, in pixels.
    virtual double streakLength(const Rect& area) const = 0;
    // The streaked area on a grid of factor × factor pixels (1 or 2) top-aligned with it.
    virtual PixelBuffer streaked(const Rect& area, int factor) const = 0;
};

class ZoomBlurNode final : public StreakNode {
public:
    ZoomBlurNode(Image input, Point centre, double amount)
        : input_(std::move(input)), centre_(centre), share_(std::clamp(amount / 200, 0.0, 0.9)) {}
    Rect extent() const override { return input_.extent(); }

private:
    double streakLength(const Rect& area) const override {
        return share_ * std::hypot(std::max(centre_.x - area.x, area.maxX() - centre_.x),
                                   std::max(centre_.y - area.y, area.maxY() - centre_.y));
    }

    PixelBuffer streaked(const Rect& area, int factor) const override {
        const double f = factor;
        const Rect towards{centre_.x + (area.x - centre_.x) * (1 - share_), centre_.y + (area.y - centre_.y) * (1 - share_),
                           area.width * (1 - share_), area.height * (1 - share_)};
        const Rect needed =
            area.united(towards).intersection(area.insetBy(-kLongestZoomReach, -kLongestZoomReach)).integral();
        const PixelBuffer source = drawnAt(input_, needed, factor);
        PixelBuffer out = gridOver(area, factor);
        const double sourceTop = needed.y + source.height() * f;
        constexpr int count = 12;
        // Sample i takes each output pixel's centre moved towards the centre, to `shrink(i)` of its
        // distance from there; positions in source pixels.
        const auto shrink = [&](int i) { return 1 - share_ * i / (count - 1); };
        std::array<StreakKernel::SampleColumns, count> samples;
        for (int i = 0; i < count; ++i) {
            const double t = shrink(i);
            samples[i] = {(centre_.x + (area.x + f / 2 - centre_.x) * t - needed.x - f / 2) / f, t};
        }
        StreakKernel::average(source, out, samples, [&](int y, int i) {
            const double down = centre_.y + (area.maxY() - f * y - f / 2 - centre_.y) * shrink(i);
            return (sourceTop - down - f / 2) / f;
        });
        return out;
    }

    Image input_;
    Point centre_;
    // Samples run from the pixel towards the centre over this share of the way.
    double share_;
};

class MotionBlurNode final : public StreakNode {
public:
    MotionBlurNode(Image input, double radius, double angle)
        : input_(std::move(input)), radius_(radius), angle_(angle), margin_(reach(radius)) {}
    Rect extent() const override { return grown(input_.extent(), margin_); }

private:
    double streakLength(const Rect&) const override { return radius_; }

    PixelBuffer streaked(const Rect& area, int factor) const override {
        const double f = factor;
        const Rect needed = area.insetBy(-margin_, -margin_);
        const PixelBuffer source = drawnAt(input_, needed, factor);
        PixelBuffer out = gridOver(area, factor);
        const double sourceTop = needed.y + source.height() * f;
        const int count = std::clamp(2 * margin_ + 1, 3, 41);
        const double dx = std::cos(angle_) * radius_, dy = std::sin(angle_) * radius_;
        // Sample i takes each output pixel's centre moved by `along(i)` radii in the direction;
        // positions in source pixels.
        const auto along = [&](int i) { return 2.0 * i / (count - 1) - 1; };
        std::vector<StreakKernel::SampleColumns> samples;
        for (int i = 0; i < count; ++i) samples.push_back({(area.x + f / 2 + dx * along(i) - needed.x - f / 2) / f, 1});
        StreakKernel::average(source, out, samples, [&](int y, int i) {
            const double down = area.maxY() - f * y - f / 2 + dy * along(i);
            return (sourceTop - down - f / 2) / f;
        });
        return out;
    }

    Image input_;
    double radius_;
    double angle_;
    int margin_;
};

}  // namespace

Image gaussianBlur(const Image& image, double sigma) {
    if (!usable(sigma) || image.isEmpty()) return image;
    return Image(std::make_shared<GaussianBlurNode>(image, std::min(sigma, kLargestSigma)));
}

Image bloom(const Image& image, double radius, double intensity) {
    if (!usable(radius) || !std::isfinite(intensity) || image.isEmpty()) return image;
    // Screen with the faded blur: o + b·i − o·b·i on every premultiplied component.
    return blend(gaussianBlur(image, radius).faded(intensity), image, BlendMode::screen);
}

Image zoomBlur(const Image& image, Point centre, double amount) {
    if (!usable(amount) || !std::isfinite(centre.x) || !std::isfinite(centre.y) || image.isEmpty()) return image;
    return Image(std::make_shared<ZoomBlurNode>(image, centre, amount));
}

Image motionBlur(const Image& image, double radius, double angle) {
    if (!usable(radius) || !std::isfinite(angle) || image.isEmpty()) return image;
    return Image(std::make_shared<MotionBlurNode>(image, std::min(radius, kLargestRadius), angle));
}

}  // namespace tarvi::graphics
