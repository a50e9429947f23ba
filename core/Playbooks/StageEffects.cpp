/*
 * Turns an effect word or a key colour into a filter applied to a layer's picture. Words are tried
 * one after another and the first match returns; a word without a match, or a tint whose colour
 * cannot be read, falls through to the unchanged picture.
 */
#include "core/Playbooks/StageEffects.h"


#include "core/Playbooks/PlaybookMedia.h"
#include "core/Playbooks/TapeLook.h"
#include "core/Render/Colour.h"
#include "platform/graphics/BlurFilters.h"
#include "platform/graphics/ColourFilters.h"
#include "platform/graphics/StylizeFilters.h"

namespace tarvi::Stage {
namespace {

using graphics::Image;
using graphics::Rect;

graphics::Point middle(const Rect& e) { return {e.midX(), e.midY()}; }

graphics::Image brightness(const Image& picture, double saturation, double change) {
    return graphics::colourControls(picture, saturation, change, 1);
}

}  // namespace

Image apply(std::string_view word, const Image& picture, double held) {
    const Rect e = picture.extent();
    if (word == "mono") return graphics::mono(picture);
    if (word == "sepia") return graphics::sepia(picture, 0.9);
    // Clamping repeats the edge pixels outwards, so the blur does not mix transparency into the
    // borders; the clamped picture has no bounds, so it must be cropped back to e.
    if (word == "blur") return graphics::gaussianBlur(picture.clampedToExtent(), 18).cropped(e);
    if (word == "glow") return graphics::bloom(picture, 14, 0.9).cropped(e);
    if (word == "zoom-blur") return graphics::zoomBlur(picture.clampedToExtent(), middle(e), 24).cropped(e);
    if (word == "invert") return graphics::invert(picture);
    // The blocks are laid out from the picture's middle and can reach past its edge, hence the
    // crop.
    if (word == "pixel") return graphics::pixellate(picture, middle(e), 24).cropped(e);
    if (word == "vignette") return graphics::vignette(picture, 1.2, 2);
    if (word == "comic") return graphics::comic(picture).cropped(e);
    if (word == "posterize") return graphics::posterize(picture, 6);
    if (word == "bright") return brightness(picture, 1, 0.12);
    if (word == "dark") return brightness(picture, 1, -0.18);
    if (word == "saturate") return brightness(picture, 1.6, 0);
    if (word == "vhs") return tapeLook(picture, held);
    if (word.substr(0, 5) == "tint:") {
        if (const auto colour = Colour::hex(word.substr(5))) return graphics::monochrome(picture, *colour, 1);
    }
    return picture;
}

// The cube is a colour lookup table fetched by key from the shared media store.
Image chromaKey(const Image& picture, const graphics::Rgba& key) {
    const std::shared_ptr<const graphics::ColourCube> cube = PlaybookMedia::shared().cube(key);
    if (!cube) return picture;
    return graphics::colourCube(picture, cube);
}

}  // namespace tarvi::Stage
