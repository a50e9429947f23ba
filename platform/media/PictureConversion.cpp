#include "platform/media/PictureConversion.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace tarvi::PictureConversion {

namespace {

// What a scaler context converts: its size and formats and the colour matrix and range it reads.
struct Conversion {
    int width = 0;
    int height = 0;
    AVPixelFormat from = AV_PIX_FMT_NONE;
    AVPixelFormat to = AV_PIX_FMT_NONE;
    int space = 0;
    bool fullRange = false;

    bool operator==(const Conversion&) const = default;
};

struct KeptContext {
    Conversion conversion;
    ffmpeg::ScaleContextPtr context;
};

// A thread's scaler context for the conversion. A drawing thread meets few kinds at once (the
// pictures of a source or two and the encoder's); the one used longest ago goes first.
SwsContext* contextFor(const Conversion& conversion) {
    constexpr std::size_t kKept = 6;
    thread_local std::vector<KeptContext> kept;
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const KeptContext& k) { return k.conversion == conversion; });
    if (found != kept.end()) {
        std::rotate(found, found + 1, kept.end());
        return kept.back().context.get();
    }
    ffmpeg::ScaleContextPtr context(sws_getContext(conversion.width, conversion.height, conversion.from, conversion.width,
                                                   conversion.height, conversion.to, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!context) throw std::bad_alloc();
    const bool toPixels = conversion.to == AV_PIX_FMT_BGRA;
    // Pixels are always full range; encoder pictures always limited range BT.709.
    sws_setColorspaceDetails(context.get(), sws_getCoefficients(conversion.space), toPixels ? conversion.fullRange : 1,
                             sws_getCoefficients(toPixels ? SWS_CS_DEFAULT : SWS_CS_ITU709), toPixels ? 1 : 0, 0, 1 << 16,
                             1 << 16);
    if (kept.size() >= kKept) kept.erase(kept.begin());
    kept.push_back({conversion, std::move(context)});
    return kept.back().context.get();
}

int roundedDown(int value, int step) { return value / step * step; }
int roundedUp(int value, int step) { return (value + step - 1) / step * step; }

}  // namespace

graphics::PixelBuffer toPixels(const AVFrame& picture, const graphics::PixelBox& box, graphics::PixelBox& converted) {
    const auto format = static_cast<AVPixelFormat>(picture.format);
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(format);
    if (description == nullptr) throw std::bad_alloc();
    const graphics::PixelBox whole{0, 0, picture.width, picture.height};
    graphics::PixelBox part = box.intersection(whole);
    // Whole chroma blocks, so each pixel meets the chroma it meets in the whole picture, and the
    // scaler's vector width across, so the same code converts it. Palettes and bit streams have
    // no planes to start inside.
    const int across = std::max(16, 1 << description->log2_chroma_w);
    const int down = std::max(2, 1 << description->log2_chroma_h);
    if ((description->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_HWACCEL)) != 0 || part.isEmpty()) {
        part = whole;
    } else {
        part = graphics::PixelBox{roundedDown(part.left, across), roundedDown(part.top, down),
                                  roundedUp(part.right, across), roundedUp(part.bottom, down)}
                   .intersection(whole);
    }
    converted = part;

    int steps[4] = {};
    av_image_fill_max_pixsteps(steps, nullptr, description);
    const std::uint8_t* planes[4] = {};
    for (int i = 0; i < 4 && picture.data[i] != nullptr; ++i) {
        const bool chroma = i == 1 || i == 2;
        const int x = chroma ? part.left >> description->log2_chroma_w : part.left;
        const int y = chroma ? part.top >> description->log2_chroma_h : part.top;
        const bool palette = i == 1 && (description->flags & AV_PIX_FMT_FLAG_PAL) != 0;
        planes[i] = palette ? picture.data[i]
                            : picture.data[i] + static_cast<std::ptrdiff_t>(y) * picture.linesize[i] +
                                  static_cast<std::ptrdiff_t>(x) * steps[i];
    }
    // Files that do not name their matrix are taken as HD pictures in BT.709, smaller ones BT.601.
    const int space = picture.colorspace != AVCOL_SPC_UNSPECIFIED ? picture.colorspace
                      : picture.height >= 720                     ? SWS_CS_ITU709
                                                                  : SWS_CS_DEFAULT;
    // A context for the picture's full height converts any number of rows from its top: parts of
    // one width share it, whatever their height, and take the code a whole picture would.
    SwsContext* context = contextFor({.width = part.width(), .height = picture.height, .from = format, .to = AV_PIX_FMT_BGRA,
                                      .space = space, .fullRange = picture.color_range == AVCOL_RANGE_JPEG});
    graphics::PixelBuffer pixels = graphics::PixelBuffer::uninitialised(part.width(), part.height());
    const int stride = pixels.stride();
    if (part.width() % 8 == 0) {
        std::uint8_t* out[4] = {reinterpret_cast<std::uint8_t*>(pixels.data()), nullptr, nullptr, nullptr};
        const int strides[4] = {stride, 0, 0, 0};
        sws_scale(context, planes, picture.linesize, 0, part.height(), out, strides);
    } else {
        // The scaler's vector code writes whole blocks of eight pixels, past the end of the last
        // row when the width is no multiple of eight; it gets rows with room for that.
        constexpr std::size_t kScalerSlack = 256;
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(stride) * static_cast<std::size_t>(part.height()) + kScalerSlack);
        std::uint8_t* out[4] = {rows.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {stride, 0, 0, 0};
        sws_scale(context, planes, picture.linesize, 0, part.height(), out, strides);
        for (int y = 0; y < part.height(); ++y)
            std::memcpy(pixels.row(y), rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                        static_cast<std::size_t>(stride));
    }
    pixels.setOpaque(true);
    return pixels;
}

void toEncoderRows(const graphics::PixelBuffer& rows, int top, AVFrame& picture) {
    SwsContext* context = contextFor({.width = picture.width, .height = picture.height, .from = AV_PIX_FMT_BGRA,
                                      .to = AV_PIX_FMT_YUV420P, .space = SWS_CS_ITU709, .fullRange = true});
    // The scaler reads four planes' pointers and strides even for one packed plane.
    const std::uint8_t* planes[4] = {reinterpret_cast<const std::uint8_t*>(rows.data()), nullptr, nullptr, nullptr};
    const int strides[4] = {rows.stride(), 0, 0, 0};
    sws_scale(context, planes, strides, top, rows.height(), picture.data, picture.linesize);
}

}  // namespace tarvi::PictureConversion
