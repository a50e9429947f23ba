#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Rgba.h"
#include "platform/text/Unicode.h"
#include "platform/type/Font.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace tarvi::type {

enum class Alignment { left, centre, right };

// One laid-out line, in pixels: `x` is where the line starts from the layout's left edge,
// `baseline` its distance from the layout's top; `width` includes any trailing whitespace, whose
// own width is `trailingWhitespace`.
struct LineMetrics {
    double x = 0;
    double baseline = 0;
    double ascent = 0;
    double descent = 0;
    double width = 0;
    double trailingWhitespace = 0;
};

// A paragraph of text set with Pango: wrapped at a width (or on one line per paragraph when
// none), aligned, with colours and hidden stretches per range of the text (byte spans of its
// UTF-8). Hidden text takes its place in the layout but is neither filled nor outlined.
// One layout belongs to one thread at a time.
class TextLayout {
public:
    TextLayout(std::string text, const Font& font);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    void setWidth(std::optional<double> width);
    void setAlignment(Alignment alignment);
    // Baseline-to-baseline distance as a multiple of the font's line height.
    void setLineHeightMultiple(double multiple);
    void setColour(const graphics::Rgba& colour);
    void setColour(Unicode::Span range, const graphics::Rgba& colour);
    void setHidden(Unicode::Span range);

    const std::string& text() const { return text_; }
    // The size of the set text (logical extents), in pixels.
    double width() const;
    double height() const;
    int lineCount() const;
    std::vector<LineMetrics> lines() const;
    // Characters for which no installed font has a glyph.
    int unknownGlyphCount() const;

    // Paints the glyphs in their colours with the layout's top-left corner at (x, y) of the
    // context (y downwards). Colour glyphs (emoji) keep their own colours.
    void fill(cairo_t* context, double x, double y) const;
    // Strokes the glyph outlines with the colour and line width (round joins are the caller's).
    void stroke(cairo_t* context, double x, double y, const graphics::Rgba& colour, double lineWidth) const;

private:
    struct Attributes;
    std::string text_;
    std::unique_ptr<Attributes> attributes_;
    PangoLayout* layout_ = nullptr;
    graphics::Rgba colour_{0, 0, 0, 1};

    PangoLayout* ready() const;
    template <typename Draw>
    void forEachShownRun(cairo_t* context, double x, double y, Draw draw) const;
};

}  // namespace tarvi::type
