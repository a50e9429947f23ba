/*
 * Sets text with Pango and paints or strokes it with Cairo, converting between pixels and Pango's
 * integer units at the boundary. The setters for ranges only edit an attribute list and mark it
 * changed; ready() hands that list to the layout, so the measuring and drawing methods reach the
 * layout through it. Drawing walks the laid-out runs, skips those that start in a hidden stretch
 * and passes the others to fill() or stroke(). Ranges are byte offsets into the stored text, the
 * same bytes the layout was given.
 */
#include "platform/type/TextLayout.h"

#include <harfbuzz/hb-ot.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/type/FontLookup.h"

namespace tarvi::type {
namespace {

// Pango objects each have their own release function. Attribute lists are reference counted, so
// this drops one reference and leaves a list the layout still holds alive.
struct AttributeListDeleter {
    void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};
struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
struct GlyphStringDeleter {
    void operator()(PangoGlyphString* glyphs) const { pango_glyph_string_free(glyphs); }
};
struct IterDeleter {
    void operator()(PangoLayoutIter* iter) const { pango_layout_iter_free(iter); }
};

double pixels(int units) { return static_cast<double>(units) / PANGO_SCALE; }

// Pixels to Pango units, limited so that the result fits an int: 1.0e6 × 1024 is 1,024,000,000,
// below the limit of about 2.1 billion. Negative and non-finite values become 0.
int units(double pixels) {
    const double clamped = std::isfinite(pixels) ? std::clamp(pixels, 0.0, 1.0e6) : 0.0;
    return static_cast<int>(std::lround(clamped * PANGO_SCALE));
}

// A colour component from 0 to 1 as Pango's 16-bit value: 0.5 gives 32768, 1.7 is clamped to 65535
// and NaN gives 0.
guint16 channel(double v) {
    return static_cast<guint16>(std::lround((std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0) * 65535));
}

// Hidden stretches are marked with this attribute so that runs split at their edges.
constexpr guint16 kHiddenMarker = 1;

// The caller owns the returned reference and must release it.
PangoContext* newContext() {
    // The default font map is the calling thread's own.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    // 1 pt = 1 px: sizes are absolute; metrics unhinted so that widths scale evenly.
    pango_cairo_context_set_resolution(context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    return context;
}

// Pango takes several families as one comma-separated string and tries them in that order.
std::string familyList(const std::vector<std::string>& families) {
    std::string list;
    for (const auto& family : families) {
        if (!list.empty()) list += ',';
        list += family;
    }
    return list;
}

}  // namespace

// The hidden spans are kept twice: as markers in the list, which split the runs, and as plain
// spans, which forEachShownRun() searches. Both must be updated together.
struct TextLayout::Attributes {
    std::unique_ptr<PangoAttrList, AttributeListDeleter> list{pango_attr_list_new()};
    std::vector<Unicode::Span> hidden;
    // Set when the list changed since the layout last took it.
    bool changed = true;
};

TextLayout::TextLayout(std::string text, const Font& font) : text_(std::move(text)), attributes_(std::make_unique<Attributes>()) {
    PangoContext* context = newContext();
    layout_ = pango_layout_new(context);
    // The layout holds its own reference to the context, so this one can go.
    g_object_unref(context);
    const std::unique_ptr<PangoFontDescription, FontDescriptionDeleter> description(pango_font_description_new());
    pango_font_description_set_family(description.get(), familyList(font.families).c_str());
    pango_font_description_set_weight(description.get(), static_cast<PangoWeight>(FontLookup::weightFor(font.weight)));
    // An absolute size is in Pango units, so 12 becomes 12288. Sizes below 1 or not finite are set
    // as 1.
    pango_font_description_set_absolute_size(description.get(), std::max(1.0, std::isfinite(font.size) ? font.size : 1.0) * PANGO_SCALE);
    pango_layout_set_font_description(layout_, description.get());
    pango_layout_set_text(layout_, text_.data(), static_cast<int>(text_.size()));
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
}

// Defined here because destroying the unique_ptr needs the complete Attributes type.
TextLayout::~TextLayout() { g_object_unref(layout_); }

// -1 turns wrapping off. units() never returns a negative number, so a negative width becomes 0
// and is not mistaken for "no width".
void TextLayout::setWidth(std::optional<double> width) { pango_layout_set_width(layout_, width ? units(*width) : -1); }

void TextLayout::setAlignment(Alignment alignment) {
    pango_layout_set_alignment(layout_, alignment == Alignment::left     ? PANGO_ALIGN_LEFT
                                        : alignment == Alignment::centre ? PANGO_ALIGN_CENTER
                                                                         : PANGO_ALIGN_RIGHT);
}

void TextLayout::setLineHeightMultiple(double multiple) {
    // Kept above 0 because Pango reads a factor of 0 as no line spacing factor at all.
    pango_layout_set_line_spacing(layout_, static_cast<float>(std::isfinite(multiple) ? std::max(multiple, 0.01) : 1.0));
}

// Only fill() reads this colour, as the start for each run, so the layout needs no update.
void TextLayout::setColour(const graphics::Rgba& colour) { colour_ = colour; }

void TextLayout::setColour(Unicode::Span range, const graphics::Rgba& colour) {
    // The range must be set before the attribute goes into the list, which takes ownership of it
    // and keeps its attributes ordered by start.
    const auto place = [range](PangoAttribute* attribute) {
        attribute->start_index = static_cast<guint>(range.begin);
        attribute->end_index = static_cast<guint>(range.end);
        return attribute;
    };
    pango_attr_list_change(attributes_->list.get(),
                           place(pango_attr_foreground_new(channel(colour.red), channel(colour.green), channel(colour.blue))));
    // Pango reads an alpha of 0 as unset: a clear colour is stored as the smallest alpha
    // and drawn as clear by fill().
    pango_attr_list_change(attributes_->list.get(),
                           place(pango_attr_foreground_alpha_new(std::max<guint16>(channel(colour.alpha), 2))));
    attributes_->changed = true;
}

void TextLayout::setHidden(Unicode::Span range) {
    // An empty or reversed span hides nothing. Cast to unsigned, it would also make a meaningless
    // attribute range.
    if (range.end <= range.begin) return;
    attributes_->hidden.push_back(range);
    PangoAttribute* marker = pango_attr_background_alpha_new(kHiddenMarker);
    marker->start_index = static_cast<guint>(range.begin);
    marker->end_index = static_cast<guint>(range.end);
    pango_attr_list_change(attributes_->list.get(), marker);
    attributes_->changed = true;
}

// Every read of the layout's result goes through here, otherwise it could measure or draw with
// outdated attributes. The flag starts out true, so the first call always hands the list over.
PangoLayout* TextLayout::ready() const {
    if (attributes_->changed) {
        // A copy, so that the layout sees a new list and lays the text out again.
        const std::unique_ptr<PangoAttrList, AttributeListDeleter> copy(pango_attr_list_copy(attributes_->list.get()));
        pango_layout_set_attributes(layout_, copy.get());
        attributes_->changed = false;
    }
    return layout_;
}

double TextLayout::width() const {
    PangoRectangle logical;
    pango_layout_get_extents(ready(), nullptr, &logical);
    return pixels(logical.width);
}

double TextLayout::height() const {
    PangoRectangle logical;
    pango_layout_get_extents(ready(), nullptr, &logical);
    return pixels(logical.height);
}

int TextLayout::lineCount() const { return pango_layout_get_line_count(ready()); }

int TextLayout::unknownGlyphCount() const { return pango_layout_get_unknown_glyphs_count(ready()); }

std::vector<LineMetrics> TextLayout::lines() const {
    std::vector<LineMetrics> out;
    const std::unique_ptr<PangoLayoutIter, IterDeleter> iter(pango_layout_get_iter(ready()));
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter.get());
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter.get(), nullptr, &logical);
        const int baseline = pango_layout_iter_get_baseline(iter.get());
        LineMetrics metrics;
        metrics.x = pixels(logical.x);
        metrics.baseline = pixels(baseline);
        // Pango's y grows downwards: a line whose top is at 0, baseline at 12288 and height 16384
        // has an ascent of 12 and a descent of 4 pixels.
        metrics.ascent = pixels(baseline - logical.y);
        metrics.descent = pixels(logical.y + logical.height - baseline);
        metrics.width = pixels(logical.width);
        // Trailing whitespace: from the end of the last other character to the line's end.
        const std::string_view lineText(text_.data() + line->start_index, static_cast<std::size_t>(line->length));
        std::size_t lastEnd = 0;
        // scalarAt() moves `at` past the character before lastEnd takes it, so "ab" followed by
        // two spaces ends with lastEnd at 2 of 4 bytes.
        for (std::size_t at = 0; at < lineText.size();)
            if (!Unicode::isWhiteSpace(Unicode::scalarAt(lineText, at, &at))) lastEnd = at;
        // Nothing but whitespace, or an empty line: the whole width counts as trailing.
        if (lastEnd == 0) {
            metrics.trailingWhitespace = metrics.width;
        } else if (lastEnd < lineText.size()) {
            int x = 0;
            // The index is into the whole text, not the line, while x is measured from the line's
            // own left edge, as the width is.
            pango_layout_line_index_to_x(line, line->start_index + static_cast<int>(lastEnd), false, &x);
            metrics.trailingWhitespace = std::max(0.0, metrics.width - pixels(x));
        }
        out.push_back(metrics);
    } while (pango_layout_iter_next_line(iter.get()));
    return out;
}

// Calls draw for each run that is not hidden, with Cairo's current point at the run's left end on
// the baseline, where both callers' Pango functions begin drawing.
template <typename Draw>
void TextLayout::forEachShownRun(cairo_t* context, double x, double y, Draw draw) const {
    const std::unique_ptr<PangoLayoutIter, IterDeleter> iter(pango_layout_get_iter(ready()));
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
        // In a do-while loop, continue goes to the condition, so the iterator still advances.
        if (!run) continue;  // the end of a line
        const auto begin = static_cast<std::size_t>(run->item->offset);
        // Testing the first byte is enough, since the markers split runs at the edges of hidden
        // spans. With bytes 4 to 9 hidden, a run at 4 is skipped and one at 9 is drawn.
        const bool hidden = std::any_of(attributes_->hidden.begin(), attributes_->hidden.end(),
                                        [begin](const Unicode::Span& s) { return begin >= s.begin && begin < s.end; });
        if (hidden) continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter.get(), nullptr, &logical);
        cairo_move_to(context, x + pixels(logical.x), y + pixels(pango_layout_iter_get_baseline(iter.get())));
        draw(run);
    } while (pango_layout_iter_next_run(iter.get()));
}

void TextLayout::fill(cairo_t* context, double x, double y) const {
    forEachShownRun(context, x, y, [&](PangoLayoutRun* run) {
        // Starts from the layout's colour for each run, so one run's range colour does not carry
        // over to the next.
        graphics::Rgba colour = colour_;
        for (GSList* node = run->item->analysis.extra_attrs; node; node = node->next) {
            const auto* attribute = static_cast<const PangoAttribute*>(node->data);
            if (attribute->klass->type == PANGO_ATTR_FOREGROUND) {
                const PangoColor& c = reinterpret_cast<const PangoAttrColor*>(attribute)->color;
                colour.red = c.red / 65535.0;
                colour.green = c.green / 65535.0;
                colour.blue = c.blue / 65535.0;
            } else if (attribute->klass->type == PANGO_ATTR_FOREGROUND_ALPHA) {
                const guint16 alpha = reinterpret_cast<const PangoAttrInt*>(attribute)->value;
                // Undoes the minimum of 2 that setColour() stores, so a clear range comes out as
                // exactly 0.
                colour.alpha = alpha <= 2 ? 0.0 : alpha / 65535.0;
            }
        }
        // Leaves this run only; the walk goes on with the next.
        if (colour.alpha <= 0) return;
        cairo_set_source_rgba(context, colour.red, colour.green, colour.blue, colour.alpha);
        pango_cairo_show_glyph_item(context, text_.c_str(), run);
    });
}

namespace {

// Colour bitmap glyphs (emoji) have no outlines: their path would be traced pixel by pixel, which
// takes seconds to stroke and is not an outline of the drawing anyway.
bool hasOutlines(PangoFont* font) {
    // The answer holds for the whole font, so stroke() leaves out each run set in a font with PNG
    // glyphs.
    hb_font_t* shaping = pango_font_get_hb_font(font);
    return !shaping || !hb_ot_color_has_png(hb_font_get_face(shaping));
}

}  // namespace

void TextLayout::stroke(cairo_t* context, double x, double y, const graphics::Rgba& colour, double lineWidth) const {
    // Drops any path the caller left, which would otherwise be stroked along with the text.
    cairo_new_path(context);
    forEachShownRun(context, x, y, [&](PangoLayoutRun* run) {
        if (hasOutlines(run->item->analysis.font)) pango_cairo_glyph_string_path(context, run->item->analysis.font, run->glyphs);
    });
    // The runs are gathered in one path and stroked once, so a translucent colour does not darken
    // where outlines overlap. Range colours play no part here.
    cairo_set_source_rgba(context, colour.red, colour.green, colour.blue, colour.alpha);
    cairo_save(context);
    cairo_set_line_width(context, lineWidth);
    // Thick outlines of whole captions are costly to rasterise at full coverage precision;
    // 4 × 4 samples per pixel look the same on an outline and take a third of the time.
    cairo_set_antialias(context, CAIRO_ANTIALIAS_FAST);
    cairo_set_tolerance(context, 0.5);
    cairo_stroke(context);
    cairo_restore(context);
}

}  // namespace tarvi::type
