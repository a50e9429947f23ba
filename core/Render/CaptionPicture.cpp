/*
 * Lays out a caption's text, chooses a wrapping width and paints the result into a pixel buffer
 * just large enough for the text and its padding. One layout serves both measuring and painting,
 * so its width must be settled before the buffer is sized. The layers go on from back to front:
 * boxes, outline, shadow, then the letters. The hash at the end lets requests serve as keys of a
 * map.
 */
#include "core/Render/CaptionPicture.h"

#include <algorithm>
#include <cmath>

#include "core/Render/CaptionText.h"
#include "core/Render/Colour.h"
#include "core/Render/Fonts.h"
#include "platform/graphics/BlurFilters.h"
#include "platform/graphics/Cairo.h"
#include "platform/graphics/Generators.h"
#include "platform/text/Unicode.h"
#include "platform/type/TextLayout.h"

namespace tarvi::CaptionPicture {
namespace {

// These stand in for what the style leaves unset. The size is in points before the big and scale
// factors.
constexpr double kDefaultSize = 84;
constexpr double kDefaultBigScale = 1.7;
constexpr double kDefaultWeight = 0.56;
constexpr double kDefaultStroke = 30;
constexpr const char* kDefaultFill = "FFFFFF";
constexpr const char* kDefaultStressFill = "FFD60A";
// The largest picture side drawn; beyond it the request is refused rather than allocated.
constexpr double kLargestSide = 16384;

bool isSet(const std::optional<std::string>& text) { return text && !text->empty(); }

double roundHalfAway(double v) { return std::round(v); }

struct Colours {
    graphics::Rgba fill;
    graphics::Rgba stress;
    std::optional<graphics::Rgba> outline;
    std::optional<graphics::Rgba> pill;
};

// A fill or stress colour that cannot be read becomes white, while an outline or box colour that
// cannot be read leaves that layer out.
Colours coloursOf(const CaptionStyle& style, bool big) {
    Colours c;
    const std::string fillText = big && isSet(style.bigFill) ? *style.bigFill : style.fill.value_or(kDefaultFill);
    c.fill = Colour::hex(fillText).value_or(Colour::white());
    // Stressed words take the big fill even in a caption that is not big; only the plain fill
    // above depends on `big`.
    c.stress = Colour::hex(isSet(style.bigFill) ? *style.bigFill : kDefaultStressFill).value_or(Colour::white());
    if (isSet(style.outline)) c.outline = Colour::hex(*style.outline);
    if (isSet(style.pill)) c.pill = Colour::hex(*style.pill);
    return c;
}

// The text as laid out for the picture: font, centred lines, colours of stressed words and the
// hidden rest of a reveal.
class CaptionLayout {
public:
    // Words are counted in the very text being laid out, after any shortening and upper-casing, so
    // that their byte ranges fit the layout.
    CaptionLayout(const std::string& text, const type::Font& font, const Colours& colours, const Request& request)
        : layout_(text, font) {
        layout_.setAlignment(type::Alignment::centre);
        layout_.setLineHeightMultiple(colours.pill ? 1.2 : 0.95);
        layout_.setColour(colours.fill);
        const auto words = CaptionText::words(text);
        const auto count = static_cast<std::int64_t>(words.size());
        // An index outside the words is skipped, as it would read beyond the list.
        for (std::int64_t index : request.stress)
            if (index >= 0 && index < count) layout_.setColour(words[static_cast<std::size_t>(index)], colours.stress);
        // With 2 of 5 words revealed, everything after the end of the second word is hidden; a
        // reveal of 5 or more hides nothing.
        if (request.reveal && *request.reveal < count) {
            // From the end of the last word shown; a reveal below 1 shows nothing.
            const std::size_t from = *request.reveal >= 1 ? words[static_cast<std::size_t>(*request.reveal - 1)].end : 0;
            layout_.setHidden({from, text.size()});
        }
    }
    type::TextLayout& get() { return layout_; }

private:
    type::TextLayout layout_;
};

// The narrowest width below `most` (in steps of half the point size) at which the text fits in
// the fewest lines from ⌈natural / most⌉ on, so that wrapped lines come out of similar length.
double wrapWidth(type::TextLayout& layout, double natural, double most, double points) {
    // Text 1000 wide with at most 400 at 40 points aims for 3 lines: the trials are 334 + 32 =
    // 366, then 386, and 406 is too wide. If neither fits, 400 itself is tried, then 4 lines from
    // 282 on, up to 6 lines. The fallback is `most`.
    if (natural <= most) return most;
    const double first = std::ceil(natural / most);
    double width = most;
    for (double lines = first; lines <= first + 3; ++lines) {
        width = most;
        for (double trial = std::ceil(natural / lines) + 0.8 * points; trial < most; trial += 0.5 * points) {
            layout.setWidth(trial);
            if (layout.lineCount() <= lines) {
                width = trial;
                break;
            }
        }
        // A failed search leaves the layout at its last trial, so the chosen width is set again
        // before its lines are counted.
        layout.setWidth(width);
        if (layout.lineCount() <= lines) break;
    }
    return width;
}

// Only adds the boxes to the current path; the caller fills them all at once. Each reaches 0.3 of
// the point size past the text at both sides, 0.18 above and 0.12 below. Trailing spaces are left
// out, as they would make the box lopsided.
void addPills(cairo_t* context, const type::TextLayout& layout, double padding, double points) {
    for (const type::LineMetrics& line : layout.lines()) {
        const graphics::Rect box{padding + line.x - 0.3 * points, padding + line.baseline - line.ascent - 0.18 * points,
                                 line.width - line.trailingWhitespace + 0.6 * points,
                                 line.ascent + line.descent + 0.3 * points};
        graphics::Shapes::addRoundedRectangle(context, box, 0.24 * points);
    }
}

// The text's own pixels as a soft black shadow, moved down.
void paintShadow(graphics::PixelBuffer& target, const type::TextLayout& layout, double padding, double points) {
    // Drawn in a buffer of its own, so that the blur takes in the letters but not the boxes and
    // outline already in the target.
    graphics::PixelBuffer shape(target.width(), target.height());
    {
        const graphics::CairoSurface surface = graphics::Cairo::surfaceOf(shape);
        const graphics::CairoContext context(cairo_create(surface.get()));
        layout.fill(context.get(), padding, padding);
        cairo_surface_flush(surface.get());
    }
    // Only the alpha matters: black has zero colour at any alpha, so the letters' colours vanish.
    // Full alpha 255 becomes 179, and 128 becomes 89.
    for (std::uint32_t& p : shape.pixels()) {
        const std::uint32_t alpha = graphics::Pixel::alpha(p) * 179 / 255;  // black at 0.7
        p = graphics::Pixel::pack(alpha, 0, 0, 0);
    }
    const graphics::Rect whole{0, 0, double(target.width()), double(target.height())};
    // The blur value of a drop shadow is about two standard deviations.
    graphics::gaussianBlur(graphics::Image(std::move(shape)), 0.15 * points)
        .translated(0, -0.05 * points)
        .renderInto(target, whole);
}

// Turns down zero, negative numbers, infinities and NaN, none of which may reach the casts to int
// that size the buffer.
bool usable(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

std::optional<graphics::Image> draw(const Request& request) {
    const CaptionStyle& style = request.style;
    const double factor = request.big ? style.bigScale.value_or(kDefaultBigScale) : 1.0;
    // A big caption with no sizes set has 1.7 · 84 = 142.8 points at scale 1.
    const double points = factor * style.size.value_or(kDefaultSize) * request.scale;
    const double most = roundHalfAway(request.width);
    if (!usable(points) || !usable(most) || points > kLargestSide || most > kLargestSide) return std::nullopt;

    // Shortened before upper-casing, so the costlier steps that follow see only text of limited
    // length.
    const std::string laid = CaptionText::laidOut(request.text);
    const std::string text = style.upper.value_or(false) ? Unicode::upper(laid) : laid;
    const type::Font font = Fonts::font(isSet(style.font) ? *style.font : request.fonts,
                                        style.weight.value_or(kDefaultWeight), points);
    const Colours colours = coloursOf(style, request.big);

    CaptionLayout caption(text, font, colours, request);
    type::TextLayout& layout = caption.get();
    // Without a width the text is not wrapped, which gives the natural width that the wrapping
    // starts from.
    layout.setWidth(std::nullopt);
    const double natural = layout.width();
    const double width = wrapWidth(layout, natural, most, points);
    layout.setWidth(width);
    const double height = layout.height();

    // At 84 points this is 38 pixels on each side, room for the outline, boxes and shadow that
    // reach beyond the text.
    const double padding = roundHalfAway(0.45 * points);
    const double pictureWidth = std::floor(2 * padding + width);
    const double pictureHeight = std::floor(2 * padding + std::ceil(height));
    // The height is known only after wrapping, so it is checked here and not with the other sizes
    // above.
    if (!usable(pictureWidth) || !usable(pictureHeight) || pictureHeight > kLargestSide) return std::nullopt;
    graphics::PixelBuffer pixels(static_cast<int>(pictureWidth), static_cast<int>(pictureHeight));
    if (pixels.empty()) return std::nullopt;

    {
        const graphics::CairoSurface surface = graphics::Cairo::surfaceOf(pixels);
        const graphics::CairoContext context(cairo_create(surface.get()));
        cairo_t* cr = context.get();
        if (colours.pill) {
            addPills(cr, layout, padding, points);
            // Boxes of neighbouring lines may overlap. The winding rule fills the overlap like the
            // rest, where even-odd would leave a hole, and the single fill keeps a translucent
            // colour even.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_set_source_rgba(cr, colours.pill->red, colours.pill->green, colours.pill->blue, colours.pill->alpha);
            cairo_fill(cr);
        }
        // Mitred joins would put spikes on the sharp corners of letters under so wide a stroke.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The default 30 at 84 points gives a stroke 25.2 pixels wide.
        if (colours.outline) {
            // The stroke width is a percentage of the point size.
            layout.stroke(cr, padding, padding, *colours.outline, style.stroke.value_or(kDefaultStroke) / 100 * points);
        }
        // Cairo may hold drawing back until a flush, and the shadow step next works on the pixels
        // directly.
        cairo_surface_flush(surface.get());
    }
    if (style.shadow.value_or(false)) paintShadow(pixels, layout, padding, points);
    {
        const graphics::CairoSurface surface = graphics::Cairo::surfaceOf(pixels);
        const graphics::CairoContext context(cairo_create(surface.get()));
        // The letters come last, so that neither the outline nor the shadow covers them.
        layout.fill(context.get(), padding, padding);
        cairo_surface_flush(surface.get());
    }
    return graphics::Image(std::move(pixels));
}

}  // namespace tarvi::CaptionPicture

// Takes in the same fields that equality compares. A field added to the request must not be hashed
// unless equality sees it too, or equal requests could miss each other in the map.
std::size_t std::hash<tarvi::CaptionPicture::Request>::operator()(const tarvi::CaptionPicture::Request& request) const noexcept {
    std::size_t seed = 0;
    // The running seed enters each step, so the order counts: stress {1, 2} and {2, 1} normally
    // hash apart.
    const auto mix = [&seed](std::size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    mix(std::hash<std::string>{}(request.text));
    mix(tarvi::hashValue(request.style));
    mix(std::hash<std::string>{}(request.fonts));
    mix(std::hash<bool>{}(request.big));
    // A missing reveal mixes in a fixed number; should a real count hash alike, equality still
    // tells the two apart.
    mix(request.reveal ? std::hash<std::int64_t>{}(*request.reveal) : 0x51ED);
    for (std::int64_t index : request.stress) mix(std::hash<std::int64_t>{}(index));
    mix(std::hash<double>{}(request.scale));
    mix(std::hash<double>{}(request.width));
    return seed;
}
