/*
 * Makes pictures from parameters alone, without a source picture. The public functions check the
 * geometry where it matters, giving an empty picture for what cannot be drawn, and otherwise wrap
 * a node in an `Image`. For the shapes, `ShapeNode::paint` deals with the request's clamp,
 * operator and opacity, then calls the node's `draw`, which works in the picture's own y-up
 * coordinates. Noise has no Cairo drawing: its node computes the pixels of a requested area
 * directly.
 */
#include "platform/graphics/Generators.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/Cairo.h"
#include "platform/graphics/ImageNode.h"
#include "platform/graphics/Noise.h"

namespace tarvi::graphics {
namespace {

// Cairo takes straight components here, so the fade scales the alpha alone.
void setColour(cairo_t* context, const Rgba& colour, double opacity) {
    cairo_set_source_rgba(context, colour.red, colour.green, colour.blue, colour.alpha * opacity);
}

// A generator drawn with Cairo in its own space, the fade folded into its colours.
class ShapeNode : public ImageNode {
public:
    void paint(const PaintRequest& request) const override {
        if (request.clamp) {
            // Clamped shapes are rare (a shape already fills what it covers): draw them into
            // pixels and let those be clamped.
            const Rect area = Painting::visibleArea(request, request.clamp->intersection(extent()));
            // The clamp's intersection with the extent bounds the area even for shapes of infinite
            // extent, so a buffer can be made for it.
            if (area.isEmpty()) return;
            PixelBuffer pixels(static_cast<int>(area.width), static_cast<int>(area.height));
            const CairoSurface surface = Cairo::surfaceOf(pixels);
            {
                const CairoContext context = Cairo::contextFor(surface.get(), area);
                // Drawn at full opacity, because the request, with its own opacity, goes on to
                // `paintPixels`.
                draw(context.get(), 1);
            }
            // Drawing Cairo may still hold back has to reach the buffer before its pixels are read
            // directly.
            cairo_surface_flush(surface.get());
            Painting::paintPixels(request, pixels, {area.x, area.y});
            return;
        }
        // The save and restore keep the operator, source and line width set for this shape from
        // leaking into the caller's later drawing.
        cairo_save(request.context);
        cairo_set_operator(request.context, request.op);
        draw(request.context, request.opacity);
        cairo_restore(request.context);
    }

protected:
    // Implementations multiply the opacity into their colours' alpha and leave the operator as
    // they find it; the clamped path calls them with a fresh context, the other with the caller's.
    virtual void draw(cairo_t* context, double opacity) const = 0;
};

class ConstantNode final : public ShapeNode {
public:
    explicit ConstantNode(Rgba colour) : colour_(colour) {}
    Rect extent() const override { return Rect::infinite(); }

private:
    void draw(cairo_t* context, double opacity) const override {
        setColour(context, colour_, opacity);
        cairo_paint(context);
    }
    Rgba colour_;
};

class GradientNode final : public ShapeNode {
public:
    GradientNode(Point p0, Rgba c0, Point p1, Rgba c1) : p0_(p0), p1_(p1), c0_(c0), c1_(c1) {}
    Rect extent() const override { return Rect::infinite(); }

private:
    void draw(cairo_t* context, double opacity) const override {
        const CairoPattern pattern(cairo_pattern_create_linear(p0_.x, p0_.y, p1_.x, p1_.y));
        cairo_pattern_add_color_stop_rgba(pattern.get(), 0, c0_.red, c0_.green, c0_.blue, c0_.alpha * opacity);
        cairo_pattern_add_color_stop_rgba(pattern.get(), 1, c1_.red, c1_.green, c1_.blue, c1_.alpha * opacity);
        // Beyond the two points the end colours carry on, in keeping with the infinite extent.
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
        // The context takes its own reference to the pattern, so the local handle may release its
        // own on return.
        cairo_set_source(context, pattern.get());
        cairo_paint(context);
    }
    Point p0_, p1_;
    Rgba c0_, c1_;
};

class StripesNode final : public ShapeNode {
public:
    StripesNode(Point centre, Rgba c0, Rgba c1, double width) : centre_(centre), c0_(c0), c1_(c1), width_(width) {}
    Rect extent() const override { return Rect::infinite(); }

private:
    void draw(cairo_t* context, double opacity) const override {
        // Two fills one after the other match a single paint under OVER. An operator such as IN
        // also acts outside the filled shape, so the second fill would wipe the first; the pattern
        // covers both colours in one paint.
        if (cairo_get_operator(context) == CAIRO_OPERATOR_OVER && drawAsRectangles(context, opacity)) return;
        // One pixel per stripe, repeated and stretched to the stripe width.
        PixelBuffer tile(2, 1);
        tile.at(0, 0) = Rgba{c0_.red, c0_.green, c0_.blue, c0_.alpha * opacity}.premultipliedPixel();
        tile.at(1, 0) = Rgba{c1_.red, c1_.green, c1_.blue, c1_.alpha * opacity}.premultipliedPixel();
        // The surface reads the tile's memory in place, so the tile must live until the paint is
        // done.
        const CairoSurface surface = Cairo::surfaceOf(tile);
        const CairoPattern pattern(cairo_pattern_create_for_surface(surface.get()));
        cairo_matrix_t place;
        // A pattern's matrix leads from user space to the pattern: x becomes (x − centre.x) /
        // width. With the centre at 100 and a width of 10, x = 105 gives 0.5, the first pixel; 115
        // gives 1.5, the second; 125 gives 2.5, the first again.
        cairo_matrix_init(&place, 1 / width_, 0, 0, 1, -centre_.x / width_, 0);
        cairo_pattern_set_matrix(pattern.get(), &place);
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
        // Keeps the stripes' edges hard; a smoothing filter would blend the two pixels across the
        // whole stripe.
        cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
        cairo_set_source(context, pattern.get());
        cairo_paint(context);
    }
    // The stripes in view filled as rectangles: far faster than a repeating pattern when the
    // stripes are turned (scan lines), which the pattern fetches pixel by pixel. False when too
    // many stripes are in view.
    bool drawAsRectangles(cairo_t* context, double opacity) const {
        double x1, y1, x2, y2;
        cairo_clip_extents(context, &x1, &y1, &x2, &y2);
        // Counts pairs of stripes from the centre, rounded outwards so that partly visible ones
        // are included. With the centre at 0, a width of 10 and a clip from 35 to 95, k runs from
        // 1 to 5; what lies beyond the clip is not drawn.
        const double first = std::floor((x1 - centre_.x) / (2 * width_)), last = std::ceil((x2 - centre_.x) / (2 * width_));
        // The negated comparison also sends NaN and infinite ranges to the pattern.
        if (!(last - first < 20000)) return false;
        for (const auto& [colour, offset] : {std::pair{c0_, 0.0}, std::pair{c1_, width_}}) {
            // Under OVER a fully transparent colour changes nothing.
            if (colour.alpha * opacity <= 0) continue;
            for (double k = first; k <= last; ++k)
                cairo_rectangle(context, centre_.x + 2 * k * width_ + offset, y1, width_, y2 - y1);
            setColour(context, colour, opacity);
            cairo_fill(context);
        }
        return true;
    }

    Point centre_;
    Rgba c0_, c1_;
    double width_;
};

class RoundedRectangleNode final : public ShapeNode {
public:
    RoundedRectangleNode(Rect rect, double radius, double lineWidth, Rgba colour)
        : rect_(rect), radius_(radius), lineWidth_(lineWidth), colour_(colour) {}
    Rect extent() const override {
        return lineWidth_ > 0 ? rect_.insetBy(-lineWidth_ / 2, -lineWidth_ / 2) : rect_;
    }

private:
    void draw(cairo_t* context, double opacity) const override {
        Shapes::addRoundedRectangle(context, rect_, radius_);
        setColour(context, colour_, opacity);
        // A line width of 0 marks a filled shape.
        if (lineWidth_ > 0) {
            cairo_set_line_width(context, lineWidth_);
            cairo_stroke(context);
        } else {
            cairo_fill(context);
        }
    }
    Rect rect_;
    double radius_;
    double lineWidth_;
    Rgba colour_;
};

class NoiseNode final : public ComputedNode {
public:
    explicit NoiseNode(std::uint64_t seed) : seed_(seed) {}
    Rect extent() const override { return Rect::infinite(); }
    PixelBuffer renderArea(const Rect& area) const override {
        // Every pixel is written below.
        PixelBuffer pixels = PixelBuffer::uninitialised(static_cast<int>(area.width), static_cast<int>(area.height));
        // Buffer rows run downwards while y runs up, so the first row is at maxY − 1: an area from
        // y = 0, 4 high, is filled for y = 3, 2, 1, 0. The unsigned subtraction may wrap, which is
        // well defined. Coordinates come from the picture, not the buffer, so that neighbouring
        // areas join up.
        const std::uint32_t left = Noise::coordinate(area.x), top = Noise::coordinate(area.maxY() - 1);
        for (int row = 0; row < pixels.height(); ++row)
            Noise::fillRow(seed_, left, top - static_cast<std::uint32_t>(row), pixels.row(row),
                           static_cast<std::size_t>(pixels.width()));
        return pixels;
    }

private:
    std::uint64_t seed_;
};

bool usable(const Rect& rect) { return !rect.isEmpty() && !rect.isInfinite(); }

}  // namespace

Image constantColour(const Rgba& colour) { return Image(std::make_shared<ConstantNode>(colour)); }

Image linearGradient(Point point0, const Rgba& colour0, Point point1, const Rgba& colour1) {
    return Image(std::make_shared<GradientNode>(point0, colour0, point1, colour1));
}

Image stripes(Point centre, const Rgba& colour0, const Rgba& colour1, double width) {
    // The width is a divisor when drawing, so 0, negative, NaN and infinite widths give an empty
    // picture.
    if (!(width > 0) || !std::isfinite(width)) return {};
    return Image(std::make_shared<StripesNode>(centre, colour0, colour1, width));
}

Image noise(std::uint64_t seed) { return Image(std::make_shared<NoiseNode>(seed)); }

Image roundedRectangle(const Rect& rect, double radius, const Rgba& colour) {
    if (!usable(rect)) return {};
    return Image(std::make_shared<RoundedRectangleNode>(rect, radius, 0, colour));
}

Image roundedRectangleStroke(const Rect& rect, double radius, double lineWidth, const Rgba& colour) {
    // A line width of 0 must not get through, as the node would fill the shape instead of stroking
    // it.
    if (!usable(rect) || !(lineWidth > 0) || !std::isfinite(lineWidth)) return {};
    return Image(std::make_shared<RoundedRectangleNode>(rect, radius, lineWidth, colour));
}

namespace Shapes {
void addRoundedRectangle(cairo_t* context, const Rect& rect, double radius) {
    // Limited to half the shorter side, so opposite corners never overlap: a radius of 30 on a 100
    // × 40 rectangle becomes 20, with half circles for ends. A radius that is not finite gives
    // square corners.
    const double r = std::isfinite(radius) ? std::clamp(radius, 0.0, std::min(rect.width, rect.height) / 2) : 0.0;
    if (r <= 0) {
        cairo_rectangle(context, rect.x, rect.y, rect.width, rect.height);
        return;
    }
    constexpr double pi = std::numbers::pi;
    // Without a new sub-path, a line would join any current point to the first arc.
    cairo_new_sub_path(context);
    // The arcs go counter-clockwise in y-up space from the bottom right corner. Cairo joins each
    // to the one before with a straight line, which draws the sides; closing the path adds the
    // bottom one.
    cairo_arc(context, rect.maxX() - r, rect.y + r, r, -pi / 2, 0);
    cairo_arc(context, rect.maxX() - r, rect.maxY() - r, r, 0, pi / 2);
    cairo_arc(context, rect.x + r, rect.maxY() - r, r, pi / 2, pi);
    cairo_arc(context, rect.x + r, rect.y + r, r, pi, 3 * pi / 2);
    cairo_close_path(context);
}
}  // namespace Shapes

}  // namespace tarvi::graphics
