#include "core/Playbooks/StageEffects.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/Playbooks/PlaybookMedia.h"
#include "core/Render/Colour.h"
#include "platform/graphics/Blend.h"
#include "platform/graphics/BlurFilters.h"
#include "platform/graphics/ColourFilters.h"
#include "platform/graphics/Generators.h"
#include "platform/graphics/StylizeFilters.h"

namespace tarvi::Stage {
namespace {

using graphics::Image;
using graphics::Rect;

graphics::Point middle(const Rect& e) { return {e.midX(), e.midY()}; }

graphics::Image brightness(const Image& picture, double saturation, double change) {
    return graphics::colourControls(picture, saturation, change, 1);
}

// A worn video tape: colour fringes, scan lines rolling with the held time and grain.
Image tape(const Image& picture, double held) {
    const Rect e = picture.extent();
    const Image toned = graphics::colourControls(picture, 0.7, 0, 1.1);
    graphics::ColourMatrix redOnly;
    redOnly.green = {0, 0, 0, 0};
    redOnly.blue = {0, 0, 0, 0};
    graphics::ColourMatrix cyanOnly;
    cyanOnly.red = {0, 0, 0, 0};
    const Image red = graphics::colourMatrix(toned, redOnly).translated(6, 0);
    const Image cyan = graphics::colourMatrix(toned, cyanOnly);
    const Image split = graphics::blend(red, cyan, graphics::BlendMode::maximum).cropped(e);
    if (!std::isfinite(held)) return split;
    const Image lines = graphics::stripes({0, held * 60}, {0, 0, 0, 0.18}, {0, 0, 0, 0}, 3)
                            .transformed(graphics::Affine::rotation(std::numbers::pi / 2))
                            .cropped(e);
    const double steps = std::floor(held * 30);
    const double step = std::fmod(std::fabs(steps) < 9e15 ? steps : 0, 97);
    graphics::ColourMatrix faint;
    faint.red = {0.08, 0, 0, 0};
    faint.green = {0, 0.08, 0, 0};
    faint.blue = {0, 0, 0.08, 0};
    faint.alpha = {0, 0, 0, 0};
    const Image grain = graphics::colourMatrix(graphics::noise().translated((step < 0 ? step + 97 : step) * 13, 0), faint).cropped(e);
    const Image grained = graphics::blend(grain, split, graphics::BlendMode::addition);
    return lines.composited(grained).cropped(e);
}

}  // namespace

Image apply(std::string_view word, const Image& picture, double held) {
    const Rect e = picture.extent();
    if (word == "mono") return graphics::mono(picture);
    if (word == "sepia") return graphics::sepia(picture, 0.9);
    if (word == "blur") return graphics::gaussianBlur(picture.clampedToExtent(), 18).cropped(e);
    if (word == "glow") return graphics::bloom(picture, 14, 0.9).cropped(e);
    if (word == "zoom-blur") return graphics::zoomBlur(picture.clampedToExtent(), middle(e), 24).cropped(e);
    if (word == "invert") return graphics::invert(picture);
    if (word == "pixel") return graphics::pixellate(picture, middle(e), 24).cropped(e);
    if (word == "vignette") return graphics::vignette(picture, 1.2, 2);
    if (word == "comic") return graphics::comic(picture).cropped(e);
    if (word == "posterize") return graphics::posterize(picture, 6);
    if (word == "bright") return brightness(picture, 1, 0.12);
    if (word == "dark") return brightness(picture, 1, -0.18);
    if (word == "saturate") return brightness(picture, 1.6, 0);
    if (word == "vhs") return tape(picture, held);
    if (word.substr(0, 5) == "tint:") {
        if (const auto colour = Colour::hex(word.substr(5))) return graphics::monochrome(picture, *colour, 1);
    }
    return picture;
}

Image chromaKey(const Image& picture, const graphics::Rgba& key) {
    const std::shared_ptr<const graphics::ColourCube> cube = PlaybookMedia::shared().cube(key);
    if (!cube) return picture;
    return graphics::colourCube(picture, cube);
}

}  // namespace tarvi::Stage
