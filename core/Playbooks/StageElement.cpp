/*
 * Makes the picture of one layer by its kind: a file, text, shape, particles or slot. Parameters
 * are filled in first, then file, text and most slot pictures go through finished(), which keys,
 * cuts out, applies effects, rounds and finally sizes them. Face, content and picture slots try
 * panel() first, which crops the live source to the panel's proportion and sets the scale itself.
 * A missing value, file or usable extent gives nothing, and the drawing loop skips the layer.
 */
#include "core/Playbooks/StageElement.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/Playbooks/FolderPath.h"
#include "core/Playbooks/Footage.h"
#include "core/Playbooks/PlaybookMedia.h"
#include "core/Playbooks/StageEffects.h"
#include "core/Playbooks/StageParticles.h"
#include "core/Render/Colour.h"
#include "platform/graphics/Blend.h"
#include "platform/graphics/Generators.h"

namespace tarvi::Stage {
namespace {

using graphics::Image;
using graphics::Rect;

// Slot words that panel() can fill from the live source.
constexpr std::array<std::string_view, 3> kPanelSlots{"face", "content", "picture"};
// Slot words that cover the frame when the layer gives no size, see sized().
constexpr std::array<std::string_view, 3> kLiveSlots{"under", "face", "content"};
constexpr std::array<std::string_view, 4> kVideoExtensions{"mp4", "mov", "m4v", "webm"};
constexpr double kEmojiPoints = 200;
constexpr double kDefaultTextSize = 84;

template <std::size_t N>
bool among(const std::array<std::string_view, N>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A number field as frame pixels: the share resolved (0.5 when it does not) times the side.
std::optional<double> pixels(const std::optional<PlaybookNum>& field, const PlaybookValues& values, double side) {
    if (!field) return std::nullopt;
    const std::optional<double> share = field->value(values);
    // An absent field stays absent, so callers can choose a size from the other side, whereas an
    // unresolved one counts as half: 540 on a side of 1080.
    return side * (share && std::isfinite(*share) ? *share : 0.5);
}

// Unbounded extents are refused because the sizing divides by width and height; NaN sides fail the
// comparisons too.
bool usable(const Rect& extent) { return !extent.isEmpty() && !extent.isInfinite() && extent.width > 0 && extent.height > 0; }

bool isVideoPath(const Path& path) {
    std::string extension = path.extension().string();
    if (extension.empty()) return false;
    extension.erase(0, 1);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes outside ASCII can have.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return among(kVideoExtensions, extension);
}

// A frame of a clip from `start` for `length` seconds, at the layer's playhead, from the reader
// of this layer.
std::optional<Image> clipFrame(const Path& path, double start, std::optional<double> length, const Context& context) {
    // The reader is asked for under the layer's own cache name, so two layers showing the same
    // file do so under different names.
    const std::shared_ptr<Footage> reader = PlaybookMedia::shared().footage(path, context.cacheName());
    if (!reader) return std::nullopt;
    const double clipLength = length ? *length : std::max(reader->length() - start, 0.0);
    // The playhead runs within the chosen part and start is added afterwards, so loop and bounce
    // return to start and not to the beginning of the file.
    return reader->frame(start + playhead(context, clipLength));
}

// The covering scale of a picture for the frame.
double covering(const Rect& extent, const StagePlan& plan) {
    // The larger ratio fills both sides and lets the other overhang: a 1920 x 1080 picture on a
    // 1080 x 1920 frame takes max(0.5625, 1.78) = 1.78.
    return std::max(plan.width / extent.width, plan.height / extent.height);
}

// The picture's scale on the frame from the layer's fill, w and h; the picture may be cropped
// to the w : h proportion first.
Made sized(Image picture, const Context& context, std::optional<double> wpx, std::optional<double> hpx) {
    const PlaybookLayer& layer = context.layer;
    Rect e = picture.extent();
    // Fill wins over w and h.
    if (layer.fill.value_or(false)) return {picture, covering(e, context.plan), false};
    if (wpx) {
        if (hpx && *hpx > 0 && *wpx > 0) {
            const double aspect = *wpx / *hpx;
            // Trims the longer direction equally on both sides. For w = h = 400, a 1600 x 900
            // picture is cropped to 900 x 900 starting at x 350, and the scale becomes 400 / 900.
            const Rect crop = e.width / e.height > aspect
                                  ? Rect{e.x + (e.width - e.height * aspect) / 2, e.y, e.height * aspect, e.height}
                                  : Rect{e.x, e.y + (e.height - e.width / aspect) / 2, e.width, e.width / aspect};
            picture = picture.cropped(crop);
            e = crop;
        }
        return {picture, *wpx / e.width, false};
    }
    if (hpx) return {picture, *hpx / e.height, false};
    // Without a size, live slots cover the frame and other pictures keep their own pixel size.
    const bool live = layer.kind() == "slot" && among(kLiveSlots, value(layer.slot, context.placed).value_or(""));
    return {picture, live ? covering(e, context.plan) : 1.0, false};
}

// The green-screen key, cut-out, effects and rounding of file, text and slot pictures, then the
// size; nothing for a picture without a usable extent.
std::optional<Made> finished(Image picture, const Context& context, std::optional<double> wpx, std::optional<double> hpx) {
    const PlaybookLayer& layer = context.layer;
    // Keying comes first because effects would change the colours it looks for. Effects run in
    // list order, each on the result of the one before, and rounding follows so that a blur does
    // not soften the corners.
    if (layer.key)
        if (const auto key = Colour::hex(*layer.key)) picture = chromaKey(picture, *key);
    if (layer.cutout.value_or(false)) picture = PlaybookMedia::shared().cutout(picture, context.cacheName(), context.held);
    if (layer.effects)
        for (const std::string& word : *layer.effects) picture = apply(word, picture, context.held);
    picture = rounded(picture, layer.radius);
    if (!usable(picture.extent())) return std::nullopt;
    return sized(std::move(picture), context, wpx, hpx);
}

std::optional<Made> textElement(const Context& context) {
    const PlaybookLayer& layer = context.layer;
    const PlaybookValues& values = context.placed.values;
    const std::optional<std::string> letters = value(layer.text, context.placed);
    if (!letters || letters->empty()) return std::nullopt;
    const std::string styleId = value(layer.style, context.placed).value_or("pop");
    const auto preset = context.plan.presets.find(styleId);
    // An unknown style name falls back to the built-in pop style.
    CaptionStyle style = preset != context.plan.presets.end() ? preset->second : CaptionStyle::pop();
    std::optional<double> size = layer.size ? layer.size->value(values) : std::nullopt;
    if (size && !std::isfinite(*size)) size.reset();
    // The layer's size goes first, then the style's, then the default.
    style.size = size ? size : style.size ? style.size : std::optional<double>(kDefaultTextSize);
    // A colour naming a parameter without a value leaves the style's own.
    if (auto fill = value(layer.color, context.placed)) style.fill = std::move(fill);
    if (auto outline = value(layer.outline, context.placed)) style.outline = std::move(outline);
    // Unlike the two colours above, the box replaces the style's own even when the layer has none.
    style.pill = value(layer.box, context.placed).value_or("");
    const std::optional<Image> picture = PlaybookMedia::shared().text(*letters, style, context.plan.fonts);
    if (!picture) return std::nullopt;
    return finished(*picture, context, pixels(layer.w, values, context.plan.width), pixels(layer.h, values, context.plan.height));
}

// Shapes are generated at their final size, so they skip finished() and keep a scale of 1.
std::optional<Made> shapeElement(const Context& context) {
    const PlaybookLayer& layer = context.layer;
    const StagePlan& plan = context.plan;
    const auto colour = Colour::hex(value(layer.color, context.placed).value_or("FFFFFF")).value_or(Colour::white());
    const bool fill = layer.fill.value_or(false);
    const std::optional<double> wpx = pixels(layer.w, context.placed.values, plan.width);
    const std::optional<double> hpx = pixels(layer.h, context.placed.values, plan.height);
    const double width = fill ? plan.width : wpx.value_or(plan.width / 2);
    // With only a width the shape is square. On a 1080 x 1920 frame no fields give 540 x 192, and
    // w 0.3 alone gives 324 x 324.
    const double height = fill ? plan.height : hpx ? *hpx : wpx ? *wpx : plan.height / 10;
    const Rect rect{0, 0, width, height};
    const std::string word = value(layer.shape, context.placed).value_or("rect");
    const auto gradient = layer.gradient ? Colour::hex(value(layer.gradient, context.placed).value_or("")) : std::nullopt;
    std::optional<Image> picture;
    if (gradient && word == "rect") {
        // The y axis points up, so the layer's colour is at the top and the gradient colour at the
        // bottom.
        picture = graphics::linearGradient({0, height}, colour, {0, 0}, *gradient).cropped(rect);
    } else {
        picture = shape(word, rect, colour, layer.radius.value_or(0.2));
    }
    if (!picture || picture->isEmpty()) return std::nullopt;
    // A filling shape already matches the frame, so it is marked fixed and its position, scale and
    // rotation are not applied.
    return Made{*picture, 1, fill};
}

std::optional<Made> slotElement(const Context& context) {
    const PlaybookLayer& layer = context.layer;
    const std::string word = value(layer.slot, context.placed).value_or("");
    const std::optional<double> wpx = pixels(layer.w, context.placed.values, context.plan.width);
    const std::optional<double> hpx = pixels(layer.h, context.placed.values, context.plan.height);
    if (among(kPanelSlots, word)) {
        if (std::optional<Made> made = panel(word, context, wpx, hpx)) {
            // Here effects run before the cut-out, the reverse of finished(). The panel already
            // carries its scale, so it must not be sized again.
            if (layer.effects)
                for (const std::string& effect : *layer.effects) made->image = apply(effect, made->image, context.held);
            if (layer.cutout.value_or(false))
                made->image = PlaybookMedia::shared().cutout(made->image, context.cacheName(), context.held);
            made->image = rounded(made->image, layer.radius);
            if (!usable(made->image.extent())) return std::nullopt;
            return made;
        }
    }
    const std::optional<Image> picture = slot(word, context);
    if (!picture) return std::nullopt;
    return finished(*picture, context, wpx, hpx);
}

// Numbers of a "rec:" range: the parts between "-" that read as numbers.
std::vector<double> rangeNumbers(std::string_view range) {
    std::vector<double> numbers;
    std::size_t at = 0;
    while (at <= range.size()) {
        const std::size_t dash = std::min(range.find('-', at), range.size());
        const std::string_view part = range.substr(at, dash - at);
        // Empty and unreadable parts are dropped, so "2.5-7" gives 2.5 and 7, and "-3-8" gives 3
        // and 8 because "-" only separates. Callers must check how many numbers came back.
        if (!part.empty())
            if (const auto number = playbook::readNumber(part)) numbers.push_back(*number);
        at = dash + 1;
    }
    return numbers;
}

// The file a path names: absolute as given, "media/…" in the project package when the plan has
// one, anything else in the playbook's folder; nothing for a relative path that climbs out.
std::optional<Path> resolved(const std::string& path, const Context& context) {
    if (path.empty()) return std::nullopt;
    const Path given(path);
    if (given.is_absolute()) return given;
    // Without a project, a "media/" path goes on to the playbook's folder like other relative
    // paths.
    if (startsWith(path, "media/") && context.plan.project) return FolderPath::inside(*context.plan.project, given);
    if (!context.placed.book.folder) return std::nullopt;
    return FolderPath::inside(*context.placed.book.folder, given);
}

}  // namespace

std::optional<Image> file(const std::optional<std::string>& path, const Context& context) {
    if (!path || path->empty()) return std::nullopt;
    if (startsWith(*path, "emoji:")) return PlaybookMedia::shared().glyph(path->substr(6), kEmojiPoints);
    const std::optional<Path> location = resolved(*path, context);
    if (!location) return std::nullopt;
    // The extension decides between clip and still, not the layer's kind, so an image layer that
    // names an mp4 plays it from the layer's start.
    if (isVideoPath(*location)) return clipFrame(*location, context.layer.start.value_or(0), std::nullopt, context);
    return PlaybookMedia::shared().image(*location);
}

std::optional<Image> shape(const std::string& word, const Rect& rect, const graphics::Rgba& colour, double radius) {
    const double m = std::min(rect.width, rect.height);
    // The radius is a share of the shorter side, capped at half: 0.2 on 300 x 100 gives 20 pixels.
    if (word == "round") return graphics::roundedRectangle(rect, m * std::min(radius, 0.5), colour);
    // A true circle only in a square; a longer rect gives a pill with round ends.
    if (word == "circle") return graphics::roundedRectangle(rect, m / 2, colour);
    if (word == "ring")
        return graphics::roundedRectangleStroke(rect.insetBy(0.04 * m, 0.04 * m), 0.46 * m, 0.06 * m, colour);
    // The plain colour has no bounds of its own, so the crop gives it its size. Unknown words end
    // here as a rectangle.
    return graphics::constantColour(colour).cropped(rect);
}

// Works in source pixels counted from the top left: pick the region, find the panel's size, fit
// the largest crop of that proportion, zoom in, then position it. Only the final crop is turned
// into the picture's bottom-up coordinates.
std::optional<Made> panel(const std::string& word, const Context& context, std::optional<double> w, std::optional<double> h) {
    if (!context.source) return std::nullopt;
    const Rect sourceExtent = context.source->extent();
    if (!usable(sourceExtent)) return std::nullopt;
    const double sw = sourceExtent.width, sh = sourceExtent.height;
    const PlaybookLayer& layer = context.layer;
    // The region in source pixels from the top left.
    Rect region{0, 0, sw, sh};
    if (word == "face" || word == "content") {
        const Box& box = word == "face" ? context.framing.face : context.framing.content;
        region = {box.x * sw, box.y * sh, box.w * sw, box.h * sh};
    }
    double width = context.plan.width, height = context.plan.height;
    if (!layer.fill.value_or(false)) {
        width = w.value_or(context.plan.width);
        // With only a width, the height follows the region's proportion: a 400 x 300 region at w
        // 200 gives 150.
        height = h ? *h : w ? region.height * *w / std::max(region.width, 1.0) : context.plan.height;
    }
    if (!(width > 0) || !(height > 0)) return std::nullopt;
    const double a = width / height;
    double cropWidth, cropHeight;
    // A panel narrower than the region keeps the full height and trims the sides; otherwise the
    // full width stays. A 1080 x 1920 panel on a 1920 x 1080 region crops 607.5 x 1080.
    if (a < region.width / std::max(region.height, 1.0)) {
        cropHeight = region.height;
        cropWidth = a * cropHeight;
    } else {
        cropWidth = region.width;
        cropHeight = cropWidth / a;
    }
    const bool shot = layer.shot.value_or(false);
    const double zoom = shot ? context.placed.zoom : 1;
    const std::optional<double> focus = shot ? context.placed.focus : std::nullopt;
    // Zoom can only tighten the crop: values below 1 and non-finite ones count as 1. At 1.5 the
    // crop above shrinks to 405 x 720.
    const double divisor = std::isfinite(zoom) ? std::max(zoom, 1.0) : 1.0;
    cropWidth /= divisor;
    cropHeight /= divisor;
    std::optional<Spot> eyes;
    if (word == "face" && context.framing.eyes) eyes = Spot{context.framing.eyes->x * sw, context.framing.eyes->y * sh};
    // Without eyes, a face crop leaves a quarter of the spare height above it, since faces sit
    // high; the others are centred.
    const double anchor = word == "face" ? 0.25 : 0.5;
    // Clamped between the region's start and its end less the crop; the start wins when the crop
    // is wider than the region.
    const auto within = [](double v, double lo, double hi) { return std::max(std::min(v, hi), lo); };
    double left;
    // A shot's focus overrides the eyes sideways, 0 being the region's left and 1 its right; the
    // height still follows the eyes.
    if (focus || !eyes) {
        const double f = focus ? (std::isnan(*focus) ? 0.5 : std::clamp(*focus, 0.0, 1.0)) : 0.5;
        left = region.x + (region.width - cropWidth) * f;
    } else {
        left = within(eyes->x - cropWidth / 2, region.x, region.maxX() - cropWidth);
    }
    // Puts the eyes 42% down the crop where the region allows: eyes at 500 with a 720 high crop
    // give a top of 197.6.
    const double top = eyes ? within(eyes->y - 0.42 * cropHeight, region.y, region.maxY() - cropHeight)
                            : region.y + anchor * (region.height - cropHeight);
    const Rect crop{sourceExtent.x + left, sourceExtent.y + sh - (top + cropHeight), cropWidth, cropHeight};
    if (!usable(crop)) return std::nullopt;
    // Clamping fills any part of the crop beyond the source with edge pixels, so the panel has no
    // gaps; the shift puts its corner at the origin.
    const Image picture = context.source->clampedToExtent().cropped(crop).translated(-crop.x, -crop.y);
    return Made{picture, width / std::max(cropWidth, 1.0), false};
}

Image rounded(const Image& picture, std::optional<double> radius) {
    const Rect e = picture.extent();
    if (!radius || !(*radius > 0) || e.isInfinite() || e.isEmpty()) return picture;
    const std::optional<Image> mask = shape("round", e, Colour::white(), *radius);
    if (!mask) return picture;
    // The empty background leaves the corners outside the mask transparent.
    return graphics::blendWithMask(picture, *mask, Image());
}

std::optional<Image> slot(const std::optional<std::string>& wordGiven, const Context& context) {
    if (!wordGiven || wordGiven->empty()) return std::nullopt;
    const std::string& word = *wordGiven;
    if (word == "under") return context.below.cropped({0, 0, context.plan.width, context.plan.height});
    if (word == "face" || word == "content") {
        if (!context.source) return std::nullopt;
        const Rect e = context.source->extent();
        const Box& box = word == "face" ? context.framing.face : context.framing.content;
        // Boxes count y from the top, so the lower edge is 1 - y - h: y 0.1 and h 0.3 give 0.6 of
        // the height.
        const Rect crop{e.x + box.x * e.width, e.y + (1 - box.y - box.h) * e.height, box.w * e.width, box.h * e.height};
        const Image cut = context.source->cropped(crop);
        const Rect c = cut.extent();
        // Shifts by the extent actually cut, which is smaller than the crop when the box reaches
        // past the source.
        return cut.translated(-c.x, -c.y);
    }
    if (startsWith(word, "rec:")) {
        const auto sourceFile = context.plan.sources.find(context.placed.overlay.source);
        if (sourceFile != context.plan.sources.end()) {
            const std::vector<double> numbers = rangeNumbers(std::string_view(word).substr(4));
            // The range needs exactly two rising numbers; "rec:2.5-7" plays 4.5 s of the recording
            // from 2.5.
            if (numbers.size() != 2 || !(numbers[0] < numbers[1])) return std::nullopt;
            return clipFrame(sourceFile->second, numbers[0], numbers[1] - numbers[0], context);
        }
    }
    // Other words are taken as a file path or an emoji, so a slot can be filled with media.
    return file(word, context);
}

std::optional<Made> element(const Context& context) {
    const PlaybookLayer& layer = context.layer;
    const std::string_view kind = layer.kind();
    const PlaybookValues& values = context.placed.values;
    if (kind == "image" || kind == "video") {
        const std::optional<Image> picture = file(value(kind == "image" ? layer.image : layer.video, context.placed), context);
        if (!picture) return std::nullopt;
        return finished(*picture, context, pixels(layer.w, values, context.plan.width), pixels(layer.h, values, context.plan.height));
    }
    if (kind == "text") return textElement(context);
    if (kind == "shape") return shapeElement(context);
    if (kind == "particles") {
        const std::optional<std::string> text = value(layer.particles, context.placed);
        if (!text) return std::nullopt;
        const double w = pixels(layer.w, values, context.plan.width).value_or(context.plan.width * 0.08);
        // Particles are drawn straight in frame space, hence fixed; w sets their size, 8% of the
        // frame's width by default.
        return Made{particles(*text, context, w), 1, true};
    }
    if (kind == "slot") return slotElement(context);
    return std::nullopt;
}

}  // namespace tarvi::Stage
