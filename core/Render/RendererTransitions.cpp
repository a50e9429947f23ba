#include <algorithm>
#include <cmath>

#include "core/Render/Renderer.h"
#include "core/Render/SplitMix64.h"
#include "platform/graphics/BlurFilters.h"
#include "platform/graphics/Generators.h"

namespace tarvi::Renderer {
namespace {

using graphics::Image;
using graphics::Rect;

// The glitch jolts during the first 65 % of the transition, with new jitter every 0.01 s of it
// (30 steps over the progress), up to 30 pixels either way on a 1080-pixel-wide frame.
constexpr double kGlitchUntil = 0.35;
constexpr double kGlitchSteps = 30;
constexpr double kGlitchReach = 60.0 / 1080;
constexpr std::uint64_t kGlitchSeed = 1370980;

constexpr double kFlashOpacity = 0.9;
constexpr double kZoomBlurAmount = 40;
constexpr double kWhipRadius = 60;
constexpr double kWhipTravel = 0.5;

}  // namespace

Image transitionIn(std::string_view kind, const Image& image, double p, graphics::Size frame) {
    // A negative progress (or none at all) is the transition's first moment.
    const double progress = std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 1.0);
    const double q = 1 - progress;
    if (q == 0) return image;
    const Rect box{0, 0, frame.width, frame.height};
    if (kind == "flash")
        return fade(graphics::constantColour({1, 1, 1, 1}).cropped(box), kFlashOpacity * q * q).composited(image);
    if (kind == "dip") return fade(graphics::constantColour({0, 0, 0, 1}).cropped(box), q).composited(image);
    // Every sample of a zoom blur lies between its pixel and the centre, inside the frame, so no
    // edge needs repeating for it.
    if (kind == "blur")
        return graphics::zoomBlur(image, {frame.width * 0.5, frame.height * 0.5}, kZoomBlurAmount * q).cropped(box);
    if (kind == "whip")
        return graphics::motionBlur(image.clampedToExtent(), kWhipRadius * q, 0)
            .translated(frame.width * q * q * kWhipTravel, 0)
            .cropped(box);
    if (kind == "glitch") {
        if (q <= kGlitchUntil) return image;
        const double u = SplitMix64::jitter(progress * kGlitchSteps, kGlitchSeed);
        return image.translated(frame.width * (u - 0.5) * kGlitchReach, 0).cropped(box);
    }
    return image;
}

}  // namespace tarvi::Renderer
