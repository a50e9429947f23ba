/*
 * Makes single pictures of a video outside playback. The video time is traced to a cut and its
 * source, that one source frame is decoded and turned into an image, and the renderer draws it
 * under the plan; a moment without usable footage reaches the renderer with no picture. Captions
 * can also be drawn alone, without plan or footage, and a finished image can be packed as JPEG.
 */
#include "core/Render/Stills.h"

#include <cmath>
#include <cstring>

#include "core/Render/Renderer.h"
#include "core/Render/VideoTime.h"
#include "platform/graphics/Jpeg.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaError.h"

namespace tarvi::Stills {

namespace {

// Both fields are set or both are empty: a picture always comes with the source it was read from.
struct SourcePicture {
    std::optional<graphics::Image> image;
    std::optional<Uuid> source;
};

graphics::Image imageOf(const VideoFrame& frame) {
    graphics::PixelBuffer pixels(frame.width, frame.height);
    // Rows are copied one at a time, four bytes a pixel, so the two buffers need not have the same
    // row spacing.
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(pixels.row(y), frame.row(y), static_cast<std::size_t>(frame.width) * 4);
    pixels.setOpaque(true);
    return graphics::Image(std::move(pixels));
}

// The upright picture of the exact source frame playing at video time t.
SourcePicture pictureAt(const Video& video, const Project& project, const std::set<Uuid>& missing, double t) {
    const auto location = VideoTime::locate(t, video.cuts);
    if (!location) return {};
    const Uuid& id = video.cuts[location->cut].source;
    const Source* source = missing.contains(id) ? nullptr : project.source(id);
    if (source == nullptr) return {};
    // Zero tolerance on both sides asks for the exact frame and not a nearby one, and the
    // orientation is applied while reading, so the picture needs no turning later.
    FrameReader reader(source->path, {.picture = {.layout = PixelLayout::bgra, .applyOrientation = true, .maximumSize = {}},
                                      .toleranceBefore = 0,
                                      .toleranceAfter = 0});
    auto frame = reader.frame(location->at);
    // A cut that runs to the end of its file ends where the track has no picture left; its last
    // picture is what shows there.
    const double step = reader.track().nominalFrameRate > 0 ? 1 / reader.track().nominalFrameRate : 0.04;
    // The second try goes one frame back: at 25 frames a second, a cut ending at 10 s is read
    // again at 9.96 s. It is held at 0 for moments in the very first frame.
    if (!frame) frame = reader.frame(std::max(0.0, location->at - step));
    if (!frame) throw MediaError(source->path, "it holds no picture at " + std::to_string(location->at) + " s");
    return {imageOf(*frame), id};
}

}  // namespace

graphics::Image frame(const Video& video, const Project& project, const std::set<Uuid>& missing,
                      const std::string& fonts, const std::optional<Path>& package, double t, const Plan* plan,
                      CaptionCache& captions) {
    // Building a plan is skipped when the caller brings one, which spares the work when many
    // stills come from the same video.
    const Plan built = plan != nullptr ? Plan() : Plan(video, project, fonts, package);
    const SourcePicture picture = pictureAt(video, project, missing, t);
    return Renderer::render(picture.image, picture.source, plan != nullptr ? *plan : built, t, captions);
}

std::vector<graphics::Image> styled(const Video& video, const Project& project, const std::set<Uuid>& missing,
                                    const std::string& fonts, const std::optional<Path>& package, double t,
                                    const std::vector<CaptionStyle>& styles) {
    Plan plan(video, project, fonts, package);
    const SourcePicture picture = pictureAt(video, project, missing, t);
    CaptionCache captions;
    std::vector<graphics::Image> frames;
    for (const auto& style : styles) {
        // Only the style differs between the pictures, so the plan and the decoded footage are
        // used again for each.
        plan.style = style;
        frames.push_back(Renderer::render(picture.image, picture.source, plan, t, captions));
    }
    return frames;
}

std::optional<graphics::Image> caption(const std::string& text, const CaptionStyle& style, const std::string& fonts) {
    // The width a caption may take on a 1080-pixel-wide frame.
    constexpr double kCaptionWidth = 0.86 * 1080;
    // At scale 1 the width limit comes to 928.8 pixels.
    return CaptionPicture::draw({.text = text, .style = style, .fonts = fonts, .big = false, .reveal = {}, .stress = {},
                                 .scale = 1.0, .width = kCaptionWidth});
}

std::optional<Bytes> jpeg(const graphics::Image& image, double quality) {
    const graphics::Rect extent = image.extent();
    // An infinite image, such as a constant colour that was not cropped, has no pixel size to
    // render at, so it is turned away before a buffer is made.
    if (extent.isEmpty() || extent.isInfinite()) return std::nullopt;
    const graphics::PixelBuffer pixels = image.render(extent);
    if (pixels.empty()) return std::nullopt;
    VideoFrame frame = VideoFrame::blank(pixels.width(), pixels.height(), PixelLayout::bgra);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(frame.row(y), pixels.row(y), static_cast<std::size_t>(pixels.width()) * 4);
    // Only a UserError from the encoder becomes an empty result; any other exception goes on to
    // the caller.
    try {
        return Jpeg::encode(frame, quality);
    } catch (const UserError&) {
        return std::nullopt;
    }
}

}  // namespace tarvi::Stills
