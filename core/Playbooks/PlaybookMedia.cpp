/*
 * Supplies the pictures that playbook layers are made of and caches them: picture files, video
 * readers, drawn text and glyphs, colour cubes for taking out a key colour, and masks for
 * cut-outs. The caches share one mutex. A lookup takes it briefly, the loading, drawing or masking
 * runs without it, and storing takes it again, so two threads may do the same work at once but do
 * not wait for each other's. Pictures, readers and drawings are dropped all together when their
 * limit is reached, while masks go oldest first. Files are checked through here() before they are
 * opened.
 */
#include "core/Playbooks/PlaybookMedia.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Playbooks/Footage.h"
#include "core/Playbooks/Library.h"
#include "core/Render/CaptionPicture.h"
#include "core/Render/CaptionText.h"
#include "core/Render/Colour.h"
#include "core/Render/Fonts.h"
#include "platform/graphics/Blend.h"
#include "platform/graphics/Cairo.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/Png.h"
#include "platform/system/Files.h"
#include "platform/system/UserError.h"
#include "platform/type/TextLayout.h"

namespace tarvi {
namespace {

using graphics::Image;
using graphics::PixelBuffer;
using graphics::Rect;

constexpr double kCaptionWidth = 928.8;
constexpr double kGlyphWeight = 0.56;
// Used twice in drawGlyph: as extra room while drawing, and as the clear border kept around the
// ink.
constexpr double kGlyphMargin = 4;
// buildCube divides by 31.0, which is this value minus one, so that the last step is exactly 1;
// the two must change together.
constexpr int kCubeDimension = 32;
constexpr double kMaskSide = 512;
constexpr double kMasksPerSecond = 15;

// Counts four bytes a pixel, so 1080 by 1920 comes to 8,294,400. An empty or infinite picture
// counts as 0, as it has no pixels to measure.
std::size_t bytesOf(const Image& image) {
    const Rect e = image.extent();
    if (e.isEmpty() || e.isInfinite()) return 0;
    return static_cast<std::size_t>(std::ceil(e.width) * std::ceil(e.height) * 4);
}

// A picture's pixels made once, so a cached picture is never worked out again.
Image settled(const Image& image) {
    const Rect e = image.extent();
    // An infinite picture can't be rendered into a buffer, so it is handed back as it came.
    if (e.isEmpty() || e.isInfinite()) return image;
    return Image(image.render(e)).translated(std::floor(e.x), std::floor(e.y));
}

// Tries the file as PNG first and then as JPEG. A file that can't be read or decoded gives no
// picture; an exception other than UserError still reaches the caller.
std::optional<PixelBuffer> picturePixels(const Path& file) {
    if (auto png = graphics::Png::read(file)) return png;
    Bytes bytes;
    try {
        bytes = Files::read(file);
    } catch (const UserError&) {
        return std::nullopt;
    }
    const std::optional<VideoFrame> frame = Jpeg::decode(bytes, PixelLayout::bgra);
    if (!frame) return std::nullopt;
    PixelBuffer pixels(frame->width, frame->height);
    if (pixels.empty()) return std::nullopt;
    // Copied row by row, so the two buffers need not have the same distance between rows.
    for (int y = 0; y < frame->height; ++y) std::memcpy(pixels.row(y), frame->row(y), static_cast<std::size_t>(frame->width) * 4);
    pixels.setOpaque(true);
    return pixels;
}

// The point size as the usual decimal text of a floating-point number: 160 becomes "160.0".
std::string pointsText(double points) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, points);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // Text with a point or an exponent is left alone, so 12.5 stays "12.5". The finite test keeps
    // "inf" and "nan" from gaining a ".0".
    if (std::isfinite(points) && text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// The smallest rectangle (top-down pixel rows) holding every pixel with some alpha.
std::optional<Rect> inkBounds(const PixelBuffer& pixels) {
    // The bounds start inside out, so the first pixel with ink sets all four; if right is still -1
    // afterwards, there was none.
    int left = pixels.width(), right = -1, top = pixels.height(), bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const std::uint32_t* row = pixels.row(y);
        for (int x = 0; x < pixels.width(); ++x) {
            if (graphics::Pixel::alpha(row[x]) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return std::nullopt;
    // Both edges are inclusive, hence the + 1: ink in columns 3 to 7 is 5 wide.
    return Rect{double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

std::optional<Image> drawGlyph(const std::string& glyph, double points) {
    // Written as a negated comparison so that a NaN size is refused too.
    if (glyph.empty() || !(points > 0) || points > 4096) return std::nullopt;
    type::TextLayout layout(CaptionText::laidOut(glyph), Fonts::font("", kGlyphWeight, points));
    layout.setColour(Colour::white());
    // Ink may reach past the logical box (swashes, emoji): draw with room around it, then fit.
    const double room = std::ceil(points / 2) + kGlyphMargin;
    // At 160 points the room is 80 + 4 = 84, so the buffer is 168 pixels wider and higher than the
    // laid-out text.
    const double width = std::ceil(layout.width() + 2 * room), height = std::ceil(layout.height() + 2 * room);
    // Must come before the casts to int, which are undefined for values out of range. The cap of
    // 64 million pixels is 256 MB at four bytes each.
    if (!(width > 0) || !(height > 0) || width * height > 64e6) return std::nullopt;
    PixelBuffer drawn(static_cast<int>(width), static_cast<int>(height));
    if (drawn.empty()) return std::nullopt;
    {
        const graphics::CairoSurface surface = graphics::Cairo::surfaceOf(drawn);
        const graphics::CairoContext context(cairo_create(surface.get()));
        layout.fill(context.get(), room, room);
        // Cairo may hold drawing back, so it is flushed before the pixels are read. The inner
        // scope also ends the context and surface before the buffer is moved away.
        cairo_surface_flush(surface.get());
    }
    const std::optional<Rect> ink = inkBounds(drawn);
    // A glyph without visible ink, such as a space, gives no picture.
    if (!ink) return std::nullopt;
    const Rect grown = ink->insetBy(-kGlyphMargin, -kGlyphMargin);
    // The drawn buffer as a picture is y-up: its row r lies at y = height − r − 1.
    const Rect crop{grown.x, height - grown.maxY(), grown.width, grown.height};
    // With a height of 100 and ink rows 20 to 60, the crop starts at y = 40. Moving it to the
    // origin and settling it keeps only the cropped pixels, not the whole drawing buffer.
    return settled(Image(std::move(drawn)).cropped(crop).translated(-crop.x, -crop.y));
}

// Colours that agree to three decimals share one cube; alpha takes no part in the key.
std::string cubeKey(const graphics::Rgba& colour) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f,%.3f,%.3f", colour.red, colour.green, colour.blue);
    return text;
}

std::shared_ptr<const graphics::ColourCube> buildCube(double keyHue) {
    auto cube = std::make_shared<graphics::ColourCube>();
    cube->dimension = kCubeDimension;
    cube->entries.reserve(kCubeDimension * kCubeDimension * kCubeDimension * 4);
    // Blue is the outer loop and red the inner one, so red changes fastest in the entries;
    // swapping the loops would mix up the colours.
    for (int b = 0; b < kCubeDimension; ++b)
        for (int g = 0; g < kCubeDimension; ++g)
            for (int r = 0; r < kCubeDimension; ++r) {
                const double red = r / 31.0, green = g / 31.0, blue = b / 31.0;
                double alpha = 1;
                const auto [h, s, v] = PlaybookMedia::hsb(red, green, blue);
                const bool grey = std::max({red, green, blue}) == std::min({red, green, blue});
                // Only colours with enough brightness and saturation can be taken out. Greys, dark
                // and pale tones stay opaque, since their hue says little about them.
                if (!grey && v > 0.2 && s > 0.28) {
                    double d = std::abs(h * 360 - keyHue * 360);
                    // Hue is a circle, so the shorter way round counts: 350 and 10 degrees are 340
                    // apart at first, then 20.
                    d = std::min(d, 360 - d);
                    // Up to 22 degrees from the key the colour vanishes, from 40 on it stays, and
                    // between them it fades: at 31 degrees alpha is (31 - 22) / 18 = 0.5.
                    alpha = std::clamp((d - 22) / 18, 0.0, 1.0);
                }
                // The colour is multiplied by its alpha, so a colour that is taken out becomes
                // zero in all four values.
                cube->entries.insert(cube->entries.end(), {float(red * alpha), float(green * alpha), float(blue * alpha), float(alpha)});
            }
    return cube;
}

}  // namespace

void PlaybookMedia::PictureMap::clear() {
    entries.clear();
    bytes = 0;
}

// Replaces an entry with the same key and first takes off its bytes, so that the total stays the
// sum of what is held. This happens when two threads make the same picture at once.
void PlaybookMedia::PictureMap::put(const std::string& key, Cached cached) {
    const auto found = entries.find(key);
    if (found != entries.end()) {
        bytes -= found->second.bytes;
        entries.erase(found);
    }
    bytes += cached.bytes;
    entries.emplace(key, std::move(cached));
}

PlaybookMedia::PlaybookMedia() : PlaybookMedia(Segmenter::none(), Limits{}) {}

// A null segmenter is replaced here, which lets cutout call segmenter_ without a test.
PlaybookMedia::PlaybookMedia(std::shared_ptr<const Segmenter> segmenter, Limits limits)
    : segmenter_(segmenter ? std::move(segmenter) : Segmenter::none()), limits_(limits) {}

PlaybookMedia::~PlaybookMedia() = default;

// Made on the first call, which the language guarantees to happen once even with several threads.
PlaybookMedia& PlaybookMedia::shared() {
    static PlaybookMedia media;
    return media;
}

bool PlaybookMedia::here(const Path& file) {
    {
        const std::lock_guard guard(lock_);
        const auto found = away_.find(file);
        // Only a "no" is remembered, for one second: a file missing at 10.0 is reported missing at
        // 10.6 without asking, and is asked for again at 11.0.
        if (found != away_.end() && Date::now().seconds - found->second.seconds < 1.0) return false;
    }
    // Asked without the lock, so a slow disk does not hold up the other caches.
    const bool present = Library::ask(file);
    const std::lock_guard guard(lock_);
    if (present) {
        away_.erase(file);
    } else {
        away_[file] = Date::now();
    }
    return present;
}

// A cached picture is returned without a look at the disk. A failed read or decode is not stored,
// so the next call tries again.
std::optional<Image> PlaybookMedia::image(const Path& file) {
    const std::string key = file.string();
    {
        const std::lock_guard guard(lock_);
        const auto found = images_.entries.find(key);
        if (found != images_.entries.end()) return found->second.image;
    }
    if (!here(file)) return std::nullopt;
    std::optional<PixelBuffer> pixels = picturePixels(file);
    if (!pixels) return std::nullopt;
    const Image picture(std::move(*pixels));
    const std::size_t size = bytesOf(picture);
    const std::lock_guard guard(lock_);
    // The whole map is emptied before the new picture goes in, so even a picture larger than the
    // byte budget is kept until the next one is stored.
    if (images_.entries.size() > limits_.images || images_.bytes + size > limits_.imageBytes) images_.clear();
    images_.put(key, {picture, size});
    return picture;
}

// Takes no lock itself: the caller must already hold lock_, as footage does.
std::size_t PlaybookMedia::readerBytesLocked() const {
    std::size_t total = 0;
    for (const auto& [key, reader] : readers_) total += reader->bytes();
    return total;
}

std::shared_ptr<Footage> PlaybookMedia::footage(const Path& file, const std::string& key) {
    // The caller's key is part of the name, so two users of one file can each have their own
    // reader.
    const std::string readerKey = key + "|" + file.string();
    {
        const std::lock_guard guard(lock_);
        const auto found = readers_.find(readerKey);
        if (found != readers_.end()) return found->second;
    }
    if (!here(file)) return nullptr;
    const std::lock_guard guard(lock_);
    // Looked up again because another thread may have added the reader while the lock was free;
    // both then share that one.
    const auto found = readers_.find(readerKey);
    if (found != readers_.end()) return found->second;
    // Clearing only lets go of the cache's share: a reader still held by a caller lives on through
    // its shared_ptr.
    if (readers_.size() >= limits_.readers || readerBytesLocked() > limits_.readerBytes) readers_.clear();
    auto reader = std::make_shared<Footage>(file);
    readers_.emplace(readerKey, reader);
    return reader;
}

std::optional<Image> PlaybookMedia::cachedDrawing(const std::string& key) {
    const std::lock_guard guard(lock_);
    const auto found = drawn_.entries.find(key);
    if (found == drawn_.entries.end()) return std::nullopt;
    return found->second.image;
}

// Text and glyphs share this map, kept apart by the "text|" and "glyph|" prefixes of their keys.
void PlaybookMedia::storeDrawing(const std::string& key, const Image& picture) {
    const std::size_t size = bytesOf(picture);
    const std::lock_guard guard(lock_);
    if (drawn_.entries.size() > limits_.drawn || drawn_.bytes + size > limits_.drawnBytes) drawn_.clear();
    drawn_.put(key, {picture, size});
}

std::optional<Image> PlaybookMedia::text(const std::string& text, const CaptionStyle& style, const std::string& fonts) {
    // Keyed by what is laid out: a stored text of megabytes makes no key of megabytes.
    std::string laid = CaptionText::laidOut(text);
    const std::string key = "text|" + std::to_string(hashValue(style)) + "|" + fonts + "|" + laid;
    if (auto cached = cachedDrawing(key)) return cached;
    CaptionPicture::Request request;
    // The laid-out text is moved away here, so the key has to be built before this line.
    request.text = std::move(laid);
    request.style = style;
    request.fonts = fonts;
    request.width = kCaptionWidth;
    const std::optional<Image> picture = CaptionPicture::draw(request);
    if (!picture || picture->isEmpty()) return std::nullopt;
    // Settled before it is stored, so that later hits reuse finished pixels.
    const Image kept = settled(*picture);
    storeDrawing(key, kept);
    return kept;
}

std::optional<Image> PlaybookMedia::glyph(const std::string& glyph, double points) {
    const std::string key = "glyph|" + pointsText(points) + "|" + glyph;
    if (auto cached = cachedDrawing(key)) return cached;
    const std::optional<Image> picture = drawGlyph(glyph, points);
    if (!picture) return std::nullopt;
    storeDrawing(key, *picture);
    return picture;
}

// Gives hue, saturation and brightness from 0 to 1. For red 0.2, green 0.8, blue 0.4 the spread is
// 0.6, so hue is ((0.4 - 0.2) / 0.6 + 2) / 6, about 0.39, saturation 0.75 and brightness 0.8.
std::array<double, 3> PlaybookMedia::hsb(double red, double green, double blue) {
    const double high = std::max({red, green, blue}), low = std::min({red, green, blue});
    const double delta = high - low;
    // Equal channels have no hue, and the division below would be by zero.
    if (!(delta > 0)) return {0, 0, high};
    double hue;
    if (high == red) {
        hue = (green - blue) / delta;
    } else if (high == green) {
        hue = (blue - red) / delta + 2;
    } else {
        hue = (red - green) / delta + 4;
    }
    hue /= 6;
    // Reds that lean to blue come out negative: (1, 0, 0.5) gives about -0.083, which becomes
    // 0.917.
    if (hue < 0) hue += 1;
    return {hue, high > 0 ? delta / high : 0, high};
}

std::shared_ptr<const graphics::ColourCube> PlaybookMedia::cube(const graphics::Rgba& key) {
    if (!std::isfinite(key.red) || !std::isfinite(key.green) || !std::isfinite(key.blue)) return nullptr;
    const std::string name = cubeKey(key);
    {
        const std::lock_guard guard(lock_);
        const auto found = cubes_.find(name);
        if (found != cubes_.end()) return found->second;
    }
    // Only the hue of the key colour shapes the cube; its brightness and saturation are not used.
    auto built = buildCube(hsb(key.red, key.green, key.blue)[0]);
    const std::lock_guard guard(lock_);
    cubes_[name] = built;
    return built;
}

std::optional<Image> PlaybookMedia::storedMask(const std::string& key) {
    const std::lock_guard guard(lock_);
    const auto found = masks_.entries.find(key);
    if (found == masks_.entries.end()) return std::nullopt;
    return found->second.image;
}

void PlaybookMedia::storeMask(const std::string& key, const Image& mask) {
    const std::size_t size = bytesOf(mask);
    const std::lock_guard guard(lock_);
    // Oldest first, in blocks, until the new mask fits the byte budget as well.
    while (!maskOrder_.empty() && (masks_.entries.size() > limits_.masks || masks_.bytes + size > limits_.maskBytes)) {
        const std::size_t count = std::min(limits_.maskEviction, maskOrder_.size());
        for (std::size_t i = 0; i < count; ++i) {
            const auto found = masks_.entries.find(maskOrder_.front());
            // A key stored twice stands in the queue twice, so its second turn may find the mask
            // already gone.
            if (found != masks_.entries.end()) {
                masks_.bytes -= found->second.bytes;
                masks_.entries.erase(found);
            }
            maskOrder_.pop_front();
        }
    }
    masks_.put(key, {mask, size});
    maskOrder_.push_back(key);
}

// The key must name the picture's source, as neither its content nor its size is part of the cache
// key.
Image PlaybookMedia::cutout(const Image& picture, const std::string& key, double time) {
    const Rect e = picture.extent();
    if (e.isEmpty() || e.isInfinite()) return picture;
    const double ticks = time * kMasksPerSecond;
    // Frames within the same fifteenth of a second share a mask: 0.10 and 0.13 seconds both give
    // tick 1, 0.14 gives tick 2. Times that are not finite or too large for the cast use tick 0.
    const long long tick = std::isfinite(ticks) && std::abs(ticks) < 9e18 ? static_cast<long long>(ticks) : 0;
    const std::string cacheKey = key + "|" + std::to_string(tick);
    std::optional<Image> mask = storedMask(cacheKey);
    if (!mask) {
        // Shrinks the longer side to 512 and never enlarges: 1920 by 1080 becomes 512 by 288.
        const double f = std::min(kMaskSide / std::max(e.width, e.height), 1.0);
        const Image small = picture.translated(-e.x, -e.y).transformed(graphics::Affine::scale(f, f));
        const std::optional<Image> found = segmenter_->mask(small);
        // Without a usable mask the picture comes back whole, and nothing is stored, so the next
        // call asks the segmenter again.
        if (!found || found->isEmpty() || found->extent().isInfinite()) return picture;
        mask = settled(*found);
        storeMask(cacheKey, *mask);
    }
    const Rect m = mask->extent();
    // The mask is moved to the origin before it is stretched, so that scaling does not shift it,
    // and then laid over the picture's own extent. Width and height scale separately, as rounding
    // may have changed its proportions.
    const Image fitted = mask->translated(-m.x, -m.y)
                             .transformed(graphics::Affine::scale(e.width / std::max(m.width, 1.0), e.height / std::max(m.height, 1.0)))
                             .translated(e.x, e.y);
    // The empty picture serves as background, so what the mask leaves out becomes transparent.
    return graphics::blendWithMask(picture, fitted, Image()).cropped(e);
}

std::size_t PlaybookMedia::imageCount() const {
    const std::lock_guard guard(lock_);
    return images_.entries.size();
}

std::size_t PlaybookMedia::readerCount() const {
    const std::lock_guard guard(lock_);
    return readers_.size();
}

std::size_t PlaybookMedia::drawnCount() const {
    const std::lock_guard guard(lock_);
    return drawn_.entries.size();
}

// Counts the stored masks and not the queue, which can hold a key more than once.
std::size_t PlaybookMedia::maskCount() const {
    const std::lock_guard guard(lock_);
    return masks_.entries.size();
}

}  // namespace tarvi
