/*
 * Lays one file out as a composition with up to one picture and one sound track, both from zero
 * over the file's length. A single instruction covers that length and names the picture track, if
 * any; the compositor looks the track up there, stands its frame upright and fits it to the render
 * size.
 */
#include "app/Editor/Player/SourceComposition.h"

#include <cmath>

#include "core/Render/Compositor.h"
#include "core/Render/VideoComposition.h"
#include "platform/graphics/Affine.h"
#include "platform/graphics/Generators.h"
#include "platform/media/MediaError.h"

namespace tarvi {

namespace {

// The frame duration closest to the file's declared rate, on a timescale of 30000 a second
// so that 29.97 stays 29.97.
FrameDuration durationOf(double nominalRate) {
    constexpr std::int32_t timescale = 30000;
    // A rate that is not a number or out of range falls back to 30 frames a second. Otherwise
    // 29.97 gives 1001 ticks of 30000, and 25 gives 1200.
    if (!std::isfinite(nominalRate) || nominalRate < 1 || nominalRate > 1000) return {1, 30};
    return {std::max<std::int64_t>(1, std::llround(timescale / nominalRate)), timescale};
}

}  // namespace

SourceComposition SourceComposition::make(const std::filesystem::path& file) {
    const Asset asset = Asset::load(file);
    SourceComposition made;
    const Ticks length = ticksOf(asset.duration);
    std::vector<int> pictures;
    int upright = 1;
    if (asset.video) {
        const int track = made.asset.addTrack(TrackKind::picture);
        made.asset.insert(track, file, 0, length, 0);
        pictures.push_back(track);
        upright = VideoComposition::orientation(VideoComposition::transformOf(asset.video->orientation));
        made.video.renderSize = asset.video->displaySize();
        made.video.frameDuration = durationOf(asset.video->nominalFrameRate);
    }
    if (asset.sound) made.asset.insert(made.asset.addTrack(TrackKind::sound), file, 0, length, 0);
    // For a file with sound alone `pictures` is empty, which the compositor answers with black.
    made.video.instructions.push_back(std::make_shared<CompositionInstruction>(TickRange{0, length}, pictures));
    // `upright` is captured by value because the compositor outlives this call.
    made.video.compositor = [upright](const FrameRequest& request) {
        const PixelSize size = request.renderSize();
        const graphics::Rect frame{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
        // Black where the file has no picture, as a player shows it.
        const graphics::Image black = graphics::constantColour({0, 0, 0, 1}).cropped(frame);
        const auto* instruction = request.instruction();
        if (instruction == nullptr || instruction->requiredSourceTrackIds.empty()) return black;
        const auto picture = request.sourceFrame(instruction->requiredSourceTrackIds.front());
        if (!picture) return black;
        graphics::Image shown = Compositor::upright(*picture, upright);
        const graphics::Rect extent = shown.extent();
        // Width and height scale separately, so the picture fills the frame exactly: 1920 by 1080
        // shown at 960 by 540 scales by 0.5 both ways. An empty extent is left alone, as it would
        // divide by zero.
        if (extent.width > 0 && extent.height > 0 && (extent.width != size.width || extent.height != size.height))
            shown = shown.transformed(graphics::Affine::scale(size.width / extent.width, size.height / extent.height));
        return shown;
    };
    return made;
}

}  // namespace tarvi
