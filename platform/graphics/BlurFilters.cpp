#include "platform/graphics/BlurFilters.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Blend.h"
#include "platform/graphics/Cairo.h"
#include "platform/graphics/GaussianKernel.h"
#include "platform/graphics/ImageNode.h"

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
        PixelBuffer pixels(static_cast<int>(area.width), static_cast<int>(area.height));
        const CairoSurface surface = Cairo::surfaceOf(pixels);
        {
            const CairoContext context = Cairo::contextFor(surface.get(), area);
            PaintRequest request;
            request.context = context.get();
            request.targetClear = true;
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

// Averages `count` samples of the source, taken along a path that `offset(i)` gives for each
// output pixel (source pixel coordinates, top-down rows), nearest pixel each.
template <typename Offset>
void streak(const PixelBuffer& source, PixelBuffer& out, int left, int top, int count, Offset offset) {
    for (int y = 0; y < out.height(); ++y) {
        std::uint32_t* o = out.row(y);
        for (int x = 0; x < out.width(); ++x) {
            std::uint32_t sums[4] = {0, 0, 0, 0};
            for (int i = 0; i < count; ++i) {
                const auto [sx, sy] = offset(x + left, y + top, i);
                const int cx = std::clamp(static_cast<int>(std::lround(sx)), 0, source.width() - 1);
                const int cy = std::clamp(static_cast<int>(std::lround(sy)), 0, source.height() - 1);
                const std::uint32_t p = source.at(cx, cy);
                sums[0] += Pixel::alpha(p);
                sums[1] += Pixel::red(p);
                sums[2] += Pixel::green(p);
                sums[3] += Pixel::blue(p);
            }
            const auto n = static_cast<std::uint32_t>(count);
            o[x] = Pixel::pack((sums[0] + n / 2) / n, (sums[1] + n / 2) / n, (sums[2] + n / 2) / n,
                               (sums[3] + n / 2) / n);
        }
    }
}

class ZoomBlurNode final : public ComputedNode {
public:
    ZoomBlurNode(Image input, Point centre, double amount) : input_(std::move(input)), centre_(centre), amount_(amount) {}
    Rect extent() const override { return input_.extent(); }
    PixelBuffer renderArea(const Rect& area) const override {
        // Samples run from the pixel towards the centre over `share` of the way.
        const double share = std::clamp(amount_ / 200, 0.0, 0.9);
        const Rect towards{centre_.x + (area.x - centre_.x) * (1 - share), centre_.y + (area.y - centre_.y) * (1 - share),
                           area.width * (1 - share), area.height * (1 - share)};
        const Rect needed =
            area.united(towards).intersection(area.insetBy(-kLongestZoomReach, -kLongestZoomReach)).integral();
        const PixelBuffer source = input_.render(needed);
        PixelBuffer out(static_cast<int>(area.width), static_cast<int>(area.height));
        const double cx = centre_.x - needed.x, cy = needed.maxY() - centre_.y;
        const int left = static_cast<int>(area.x - needed.x), top = static_cast<int>(needed.maxY() - area.maxY());
        constexpr int samples = 12;
        streak(source, out, left, top, samples, [&](int x, int y, int i) {
            const double t = 1 - share * i / (samples - 1);
            return std::pair{cx + (x + 0.5 - cx) * t - 0.5, cy + (y + 0.5 - cy) * t - 0.5};
        });
        return out;
    }

private:
    Image input_;
    Point centre_;
    double amount_;
};

class MotionBlurNode final : public ComputedNode {
public:
    MotionBlurNode(Image input, double radius, double angle)
        : input_(std::move(input)), radius_(radius), angle_(angle), margin_(reach(radius)) {}
    Rect extent() const override { return grown(input_.extent(), margin_); }
    PixelBuffer renderArea(const Rect& area) const override {
        const PixelBuffer source = input_.render(area.insetBy(-margin_, -margin_));
        PixelBuffer out(static_cast<int>(area.width), static_cast<int>(area.height));
        const int samples = std::clamp(2 * margin_ + 1, 3, 41);
        // Rows run downwards in the buffer, so y turns the other way.
        const double dx = std::cos(angle_) * radius_, dy = -std::sin(angle_) * radius_;
        streak(source, out, margin_, margin_, samples, [&](int x, int y, int i) {
            const double t = 2.0 * i / (samples - 1) - 1;
            return std::pair{x + dx * t, y + dy * t};
        });
        return out;
    }

private:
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
