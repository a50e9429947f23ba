#include "platform/media/PictureConversion.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include "platform/graphics/VectorKernel.h"
#include "platform/media/ScalerRows.h"

namespace tarvi::PictureConversion {

namespace {

// What a scaler context converts to pixels: its size and format, the colour matrix and range it
// reads, and the size it makes (its own size, or a whole number of times smaller).
struct Conversion {
    int width = 0;
    int height = 0;
    AVPixelFormat from = AV_PIX_FMT_NONE;
    int space = 0;
    bool fullRange = false;
    int madeWidth = 0;
    int madeHeight = 0;

    bool operator==(const Conversion&) const = default;
};

struct KeptContext {
    Conversion conversion;
    ffmpeg::ScaleContextPtr context;
};

// A thread's scaler context for the conversion. A drawing thread meets few kinds at once (the
// bands of the pictures of a source or two, each in two parts across at most); the one used
// longest ago goes first.
SwsContext* contextFor(const Conversion& conversion) {
    constexpr std::size_t kKept = 8;
    thread_local std::vector<KeptContext> kept;
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const KeptContext& k) { return k.conversion == conversion; });
    if (found != kept.end()) {
        std::rotate(found, found + 1, kept.end());
        return kept.back().context.get();
    }
    // Shrunk, each made pixel is the mean of the block of pixels it covers.
    const bool shrinks = conversion.madeWidth != conversion.width || conversion.madeHeight != conversion.height;
    ffmpeg::ScaleContextPtr context(sws_getContext(conversion.width, conversion.height, conversion.from,
                                                   conversion.madeWidth, conversion.madeHeight, AV_PIX_FMT_BGRA,
                                                   shrinks ? SWS_AREA : SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!context) throw std::bad_alloc();
    // Pixels are always full range.
    sws_setColorspaceDetails(context.get(), sws_getCoefficients(conversion.space), conversion.fullRange,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    if (kept.size() >= kKept) kept.erase(kept.begin());
    kept.push_back({conversion, std::move(context)});
    return kept.back().context.get();
}

// Palettes and bit streams have no planes to start inside.
bool startsInsideRows(const AVPixFmtDescriptor& description) {
    return (description.flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_HWACCEL)) == 0;
}

int roundedDown(int value, int step) { return value / step * step; }
int roundedUp(int value, int step) { return (value + step - 1) / step * step; }

}  // namespace

graphics::PixelBox convertedPart(const AVFrame& picture, const graphics::PixelBox& box) {
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
    if (description == nullptr) throw std::bad_alloc();
    const graphics::PixelBox whole{0, 0, picture.width, picture.height};
    const graphics::PixelBox part = box.intersection(whole);
    // Whole chroma blocks, so each pixel meets the chroma it meets in the whole picture, and the
    // scaler's blocks across, so the same code converts it.
    const int across = std::max(ScalerRows::kBlock, 1 << description->log2_chroma_w);
    const int down = std::max(2, 1 << description->log2_chroma_h);
    if (!startsInsideRows(*description) || part.isEmpty()) return whole;
    return graphics::PixelBox{roundedDown(part.left, across), roundedDown(part.top, down), roundedUp(part.right, across),
                              roundedUp(part.bottom, down)}
        .intersection(whole);
}

namespace {

// The columns `part` of a picture whose planes can start there (or the whole picture), each block
// of `factor` × `factor` pixels made one, into rows `stride` bytes apart; the scaler writes them in
// its blocks (see ScalerRows).
void convertColumns(const AVFrame& picture, const AVPixFmtDescriptor& description, const graphics::PixelBox& part,
                    int factor, std::uint8_t* first, int stride) {
    const auto format = static_cast<AVPixelFormat>(picture.format);
    int steps[4] = {};
    av_image_fill_max_pixsteps(steps, nullptr, &description);
    const std::uint8_t* planes[4] = {};
    for (int i = 0; i < 4 && picture.data[i] != nullptr; ++i) {
        const bool chroma = i == 1 || i == 2;
        const int x = chroma ? part.left >> description.log2_chroma_w : part.left;
        const int y = chroma ? part.top >> description.log2_chroma_h : part.top;
        const bool palette = i == 1 && (description.flags & AV_PIX_FMT_FLAG_PAL) != 0;
        planes[i] = palette ? picture.data[i]
                            : picture.data[i] + static_cast<std::ptrdiff_t>(y) * picture.linesize[i] +
                                  static_cast<std::ptrdiff_t>(x) * steps[i];
    }
    // Files that do not name their matrix are taken as HD pictures in BT.709, smaller ones BT.601.
    const int space = picture.colorspace != AVCOL_SPC_UNSPECIFIED ? picture.colorspace
                      : picture.height >= 720                     ? SWS_CS_ITU709
                                                                  : SWS_CS_DEFAULT;
    // A context of the part's own size: the scaler's general code, given fewer rows than its
    // context's height, leaves the last ones it was given unwritten until it has the rows below.
    SwsContext* context = contextFor({.width = part.width(), .height = part.height(), .from = format,
                                      .space = space, .fullRange = picture.color_range == AVCOL_RANGE_JPEG,
                                      .madeWidth = part.width() / factor, .madeHeight = part.height() / factor});
    std::uint8_t* out[4] = {first, nullptr, nullptr, nullptr};
    const int strides[4] = {stride, 0, 0, 0};
    sws_scale(context, planes, picture.linesize, 0, part.height(), out, strides);
}

}  // namespace

void toPixelRows(const AVFrame& picture, const graphics::PixelBox& part, std::uint32_t* first, int stride) {
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
    if (description == nullptr) throw std::bad_alloc();
    auto* rows = reinterpret_cast<std::uint8_t*>(first);
    // The columns in whole blocks of the scaler go straight into the rows, which hold them to the
    // last byte; the rest (narrower than a block) through rows with room for a whole block.
    const int direct = startsInsideRows(*description) ? part.width() / ScalerRows::kBlock * ScalerRows::kBlock : 0;
    if (direct > 0)
        convertColumns(picture, *description, {part.left, part.top, part.left + direct, part.bottom}, 1, rows, stride);
    const int rest = part.width() - direct;
    if (rest == 0) return;
    const int roomy = ScalerRows::roomFor(rest) * 4;
    std::vector<std::uint8_t> restRows(static_cast<std::size_t>(roomy) * static_cast<std::size_t>(part.height()));
    convertColumns(picture, *description, {part.left + direct, part.top, part.right, part.bottom}, 1, restRows.data(),
                   roomy);
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(rows + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(direct) * 4,
                    restRows.data() + static_cast<std::ptrdiff_t>(y) * roomy, static_cast<std::size_t>(rest) * 4);
}

graphics::PixelBuffer toPixels(const AVFrame& picture, const graphics::PixelBox& box, graphics::PixelBox& converted) {
    converted = convertedPart(picture, box);
    graphics::PixelBuffer pixels = graphics::PixelBuffer::uninitialised(converted.width(), converted.height());
    toPixelRows(picture, converted, pixels.data(), pixels.stride());
    pixels.setOpaque(true);
    return pixels;
}

int shrinkFactor(const AVFrame& picture, double scale) {
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
    if (description == nullptr || !startsInsideRows(*description) || !(scale > 0) || scale >= 0.5) return 1;
    const int chroma = std::max(1 << description->log2_chroma_w, 1 << description->log2_chroma_h);
    constexpr int kLargest = 64;
    int factor = 1;
    while (factor < kLargest && scale * factor * 2 <= 1) factor *= 2;
    // Blocks that tile the picture, each holding whole chroma blocks.
    while (factor > 1 && (picture.width % factor != 0 || picture.height % factor != 0 || factor % chroma != 0))
        factor /= 2;
    return factor;
}

graphics::PixelBox shrunkPart(const AVFrame& picture, const graphics::PixelBox& box, int factor) {
    const graphics::PixelBox whole{0, 0, picture.width, picture.height};
    const graphics::PixelBox part = box.intersection(whole);
    if (part.isEmpty()) return whole;
    // A block more each way: the blocks at the edges of what is made are read by drawing filters
    // that mix neighbours, and they come out as in the whole picture only away from its edges.
    return graphics::PixelBox{roundedDown(part.left, factor) - factor, roundedDown(part.top, factor) - factor,
                              roundedUp(part.right, factor) + factor, roundedUp(part.bottom, factor) + factor}
        .intersection(whole);
}

void toShrunkPixelRows(const AVFrame& picture, const graphics::PixelBox& part, int factor, std::uint32_t* first,
                       int stride) {
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
    if (description == nullptr) throw std::bad_alloc();
    const int width = part.width() / factor;
    const int height = part.height() / factor;
    auto* rows = reinterpret_cast<std::uint8_t*>(first);
    // Rows of whole blocks of the scaler take its pixels directly; others through rows with room
    // for the last block.
    if (width % ScalerRows::kBlock == 0) {
        convertColumns(picture, *description, part, factor, rows, stride);
        return;
    }
    const int roomy = ScalerRows::roomFor(width) * 4;
    std::vector<std::uint8_t> roomyRows(static_cast<std::size_t>(roomy) * static_cast<std::size_t>(height));
    convertColumns(picture, *description, part, factor, roomyRows.data(), roomy);
    for (int y = 0; y < height; ++y)
        std::memcpy(rows + static_cast<std::ptrdiff_t>(y) * stride,
                    roomyRows.data() + static_cast<std::ptrdiff_t>(y) * roomy, static_cast<std::size_t>(width) * 4);
}

graphics::PixelBuffer toShrunkPixels(const AVFrame& picture, const graphics::PixelBox& box, int factor,
                                     graphics::PixelBox& converted) {
    converted = shrunkPart(picture, box, factor);
    graphics::PixelBuffer pixels =
        graphics::PixelBuffer::uninitialised(converted.width() / factor, converted.height() / factor);
    toShrunkPixelRows(picture, converted, factor, pixels.data(), pixels.stride());
    pixels.setOpaque(true);
    return pixels;
}

namespace {

// BT.709 from full-range RGB to limited-range Y′CbCr in 16.16 fixed point: luma spans 219 levels
// from 16, chroma 224 around 128.
constexpr double kRed = 0.2126, kBlue = 0.0722, kGreen = 1 - kRed - kBlue;
constexpr double kLuma = 219.0 / 255 * 65536, kChroma = 224.0 / 255 * 65536;
constexpr int fixedOf(double value) { return static_cast<int>(value < 0 ? value - 0.5 : value + 0.5); }
constexpr int kYR = fixedOf(kRed * kLuma), kYG = fixedOf(kGreen * kLuma), kYB = fixedOf(kBlue * kLuma);
constexpr int kUR = fixedOf(-kRed / (1 - kBlue) / 2 * kChroma), kUG = fixedOf(-kGreen / (1 - kBlue) / 2 * kChroma),
              kUB = fixedOf(0.5 * kChroma);
constexpr int kVR = fixedOf(0.5 * kChroma), kVG = fixedOf(-kGreen / (1 - kRed) / 2 * kChroma),
              kVB = fixedOf(-kBlue / (1 - kRed) / 2 * kChroma);

TARVI_VECTOR_KERNEL
void lumaRow(const std::uint32_t* pixels, int count, std::uint8_t* luma) {
    for (int i = 0; i < count; ++i) {
        const auto p = static_cast<int>(pixels[i] & 0xFFFFFF);
        const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
        luma[i] = static_cast<std::uint8_t>(16 + ((kYR * r + kYG * g + kYB * b + (1 << 15)) >> 16));
    }
}

// The chroma of pairs of pixels of two rows: each sample from the sums of the four it covers.
TARVI_VECTOR_KERNEL
void chromaRow(const std::uint32_t* upper, const std::uint32_t* lower, int pairs, std::uint8_t* cb, std::uint8_t* cr) {
    for (int i = 0; i < pairs; ++i) {
        int r = 0, g = 0, b = 0;
        for (const std::uint32_t p : {upper[2 * i], upper[2 * i + 1], lower[2 * i], lower[2 * i + 1]}) {
            r += static_cast<int>((p >> 16) & 0xFF);
            g += static_cast<int>((p >> 8) & 0xFF);
            b += static_cast<int>(p & 0xFF);
        }
        // Sums of four: two more bits to drop. Arithmetic shifts floor, so the half rounds.
        cb[i] = static_cast<std::uint8_t>(128 + ((kUR * r + kUG * g + kUB * b + (1 << 17)) >> 18));
        cr[i] = static_cast<std::uint8_t>(128 + ((kVR * r + kVG * g + kVB * b + (1 << 17)) >> 18));
    }
}

// Source over in Y′CbCr: the conversion is linear but for its offsets, so a premultiplied colour
// C of opacity α over a sample s gives (1 − α)·s + α·offset + C converted without its offset.
// 65536 / 255 is 257 to within a part in 4000 of a level, and a clear pixel leaves every sample
// as it is. No branches, and the samples written share no memory with the pixels read, so the
// loops run as vectors.
inline std::uint8_t levelOf(int fixed, int shift) { return static_cast<std::uint8_t>(std::clamp(fixed >> shift, 0, 255)); }

TARVI_WEIGHED_VECTOR_KERNEL
void layLumaRow(const std::uint32_t* __restrict pixels, int count, std::uint8_t* __restrict luma) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        const auto a = static_cast<int>(p >> 24);
        const auto r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
        const int under = 257 * (luma[i] * (255 - a) + 16 * a);
        luma[i] = levelOf(under + kYR * r + kYG * g + kYB * b + (1 << 15), 16);
    }
}

// The chroma of pairs of pixels of two rows over the samples there: sums of four, so the
// opacity's sum is of 1020.
TARVI_WEIGHED_VECTOR_KERNEL
void layChromaRow(const std::uint32_t* __restrict upper, const std::uint32_t* __restrict lower, int pairs,
                  std::uint8_t* __restrict cb, std::uint8_t* __restrict cr) {
    for (int i = 0; i < pairs; ++i) {
        int a = 0, r = 0, g = 0, b = 0;
        for (const std::uint32_t p : {upper[2 * i], upper[2 * i + 1], lower[2 * i], lower[2 * i + 1]}) {
            a += static_cast<int>(p >> 24);
            r += static_cast<int>((p >> 16) & 0xFF);
            g += static_cast<int>((p >> 8) & 0xFF);
            b += static_cast<int>(p & 0xFF);
        }
        cb[i] = levelOf(257 * (cb[i] * (1020 - a) + 128 * a) + kUR * r + kUG * g + kUB * b + (1 << 17), 18);
        cr[i] = levelOf(257 * (cr[i] * (1020 - a) + 128 * a) + kVR * r + kVG * g + kVB * b + (1 << 17), 18);
    }
}

}  // namespace

void toEncoderRows(const graphics::PixelBuffer& rows, int top, AVFrame& picture) {
    const int width = std::min(rows.width(), picture.width);
    const int height = std::min(rows.height(), picture.height - top);
    // An odd last column or row pairs with itself.
    for (int y = 0; y < height; y += 2) {
        const std::uint32_t* upper = rows.row(y);
        const std::uint32_t* lower = rows.row(std::min(y + 1, height - 1));
        lumaRow(upper, width, picture.data[0] + static_cast<std::ptrdiff_t>(top + y) * picture.linesize[0]);
        if (y + 1 < height)
            lumaRow(lower, width, picture.data[0] + static_cast<std::ptrdiff_t>(top + y + 1) * picture.linesize[0]);
        const auto chromaLine = static_cast<std::ptrdiff_t>((top + y) / 2);
        std::uint8_t* cb = picture.data[1] + chromaLine * picture.linesize[1];
        std::uint8_t* cr = picture.data[2] + chromaLine * picture.linesize[2];
        chromaRow(upper, lower, width / 2, cb, cr);
        if (width % 2 != 0) {
            const std::uint32_t last[4] = {upper[width - 1], upper[width - 1], lower[width - 1], lower[width - 1]};
            chromaRow(last, last + 2, 1, cb + width / 2, cr + width / 2);
        }
    }
}

void layOntoEncoderPicture(const graphics::PixelBuffer& pixels, const graphics::PixelBox& box, AVFrame& picture) {
    const graphics::PixelBox within = box.intersection({0, 0, picture.width, picture.height});
    const int width = std::min(within.width(), pixels.width());
    const int height = std::min(within.height(), pixels.height());
    if (width <= 0 || height <= 0) return;
    const auto plane = [&picture](int index, int x, int y) {
        return picture.data[index] + static_cast<std::ptrdiff_t>(y) * picture.linesize[index] + x;
    };
    // An odd last column or row pairs with itself, as in toEncoderRows().
    for (int y = 0; y < height; y += 2) {
        const std::uint32_t* upper = pixels.row(y);
        const std::uint32_t* lower = pixels.row(std::min(y + 1, height - 1));
        layLumaRow(upper, width, plane(0, within.left, within.top + y));
        if (y + 1 < height) layLumaRow(lower, width, plane(0, within.left, within.top + y + 1));
        std::uint8_t* cb = plane(1, within.left / 2, (within.top + y) / 2);
        std::uint8_t* cr = plane(2, within.left / 2, (within.top + y) / 2);
        layChromaRow(upper, lower, width / 2, cb, cr);
        if (width % 2 != 0) {
            const std::uint32_t last[4] = {upper[width - 1], upper[width - 1], lower[width - 1], lower[width - 1]};
            layChromaRow(last, last + 2, 1, cb + width / 2, cr + width / 2);
        }
    }
}

}  // namespace tarvi::PictureConversion
