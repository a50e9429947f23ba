/*
 * Works out which part of the source picture fills which part of the output frame. panels chooses
 * by the frame's shape first and the shot's layout second. The chosen branch takes a box of the
 * picture in pixels, lets fitted size a crop with the target's aspect, then places that crop in
 * the box by the shot's focus, the eyes or a fixed anchor. The functions keep no state and work
 * with y growing downward.
 */
#include "core/Render/Crop.h"

#include <algorithm>
#include <cmath>

namespace tarvi::Crop {
namespace {

using graphics::Rect;
using graphics::Size;

// Where the eyes sit in a crop placed by them: this share of its height below its top edge.
constexpr double kEyesDown = 0.42;
// Where a face crop without eyes sits vertically in its box.
constexpr double kFaceAnchor = 0.25;

// A box is given in shares of the picture's width and height. Nothing clamps it, so the result may
// reach outside the picture.
Rect inPixels(const Box& box, Size picture) {
    return {box.x * picture.width, box.y * picture.height, box.w * picture.width, box.h * picture.height};
}

// The largest crop of the target's aspect that the box holds, shrunk by the zoom.
Size fitted(Size target, const Rect& box, double zoom) {
    // The side that runs out first sets the size. A 1080 x 1920 target has aspect 0.5625; in a
    // 1920 x 1080 box (aspect 1.78) the height limits, giving 607.5 x 1080, and a zoom of 2 halves
    // that to 303.75 x 540.
    const double aspect = target.width / target.height;
    // The floor of 1 keeps a box without height from dividing by zero.
    const double boxAspect = box.width / std::max(box.height, 1.0);
    Size crop = aspect < boxAspect ? Size{aspect * box.height, box.height} : Size{box.width, box.width / aspect};
    // A zoom that is not a number acts as none.
    const double by = std::isnan(zoom) ? 1.0 : std::max(zoom, 1.0);
    return {crop.width / by, crop.height / by};
}

// Focus shares out the spare width: 0 puts the crop at the box's left edge, 1 at its right, and a
// missing focus or one that is not a number centres it. A 607.5 wide crop in a 1920 wide box at
// 0.5 starts at 656.25.
double byFocus(const Rect& box, double width, const std::optional<double>& focus) {
    const double f = focus && !std::isnan(*focus) ? std::clamp(*focus, 0.0, 1.0) : 0.5;
    return box.x + (box.width - width) * f;
}

double anchored(double boxStart, double boxLength, double length, double anchor) {
    return boxStart + (boxLength - length) * anchor;
}

// The crop's start on one axis around an eyes coordinate, kept inside the box where it fits.
double byEyes(double eyes, double length, double share, double boxStart, double boxEnd) {
    const double start = eyes - share * length;
    // std::clamp needs its upper bound to be no less than its lower one, so a crop longer than the
    // box starts at the box's start.
    return std::clamp(start, boxStart, std::max(boxStart, boxEnd - length));
}

Panel wholeFrame(const Rect& source, Size frame) { return {source, {0, 0, frame.width, frame.height}}; }

Panel faceOnly(const Shot& shot, const Framing& framing, const Rect& box, Size crop, Size picture, Size frame) {
    if (framing.eyes) {
        const double eyesX = framing.eyes->x * picture.width, eyesY = framing.eyes->y * picture.height;
        // A focus set on the shot wins over the eyes, but only sideways; the height still follows
        // the eyes.
        const double x = shot.focus ? byFocus(box, crop.width, shot.focus) : byEyes(eyesX, crop.width, 0.5, box.x, box.maxX());
        const double y = byEyes(eyesY, crop.height, kEyesDown, box.y, box.maxY());
        return wholeFrame({x, y, crop.width, crop.height}, frame);
    }
    return wholeFrame({byFocus(box, crop.width, shot.focus), anchored(box.y, box.height, crop.height, kFaceAnchor),
                       crop.width, crop.height},
                      frame);
}

// The content box fills the upper panel and the face box the lower one. The shot's focus steers
// only the upper panel; the lower is placed by the eyes, or centred sideways without them.
std::vector<Panel> split(const Shot& shot, double zoom, const Framing& framing, Size picture, Size frame) {
    const double share = shot.split.value_or(framing.split);
    // Rounded halves away from zero; a share that is not a number gives no upper panel.
    const double upper = std::isfinite(share) ? std::round(frame.height * share) : 0.0;
    // Taking the remainder instead of rounding again makes the two heights add up to the frame's:
    // 1920 at a share of 0.33 gives 634 above and 1286 below.
    const double lowerHeight = frame.height - upper;

    const Rect contentBox = inPixels(framing.content, picture);
    const Size top = fitted({frame.width, upper}, contentBox, zoom);
    const Panel upperPanel{{byFocus(contentBox, top.width, shot.focus), anchored(contentBox.y, contentBox.height, top.height, 0.5),
                            top.width, top.height},
                           {0, 0, frame.width, upper}};

    const Rect faceBox = inPixels(framing.face, picture);
    const Size bottom = fitted({frame.width, lowerHeight}, faceBox, zoom);
    Rect lowerSource{0, 0, bottom.width, bottom.height};
    if (framing.eyes) {
        lowerSource.x = byEyes(framing.eyes->x * picture.width, bottom.width, 0.5, faceBox.x, faceBox.maxX());
        lowerSource.y = byEyes(framing.eyes->y * picture.height, bottom.height, kEyesDown, faceBox.y, faceBox.maxY());
    } else {
        lowerSource.x = anchored(faceBox.x, faceBox.width, bottom.width, 0.5);
        lowerSource.y = anchored(faceBox.y, faceBox.height, bottom.height, kFaceAnchor);
    }
    return {upperPanel, Panel{lowerSource, {0, upper, frame.width, lowerHeight}}};
}

}  // namespace

std::vector<Panel> panels(const Shot& shot, double zoom, const Framing& framing, Size picture, Size frame) {
    // Square and wide frames leave here, so layout, playbook and framing have no effect on them.
    if (frame.width >= frame.height) {
        const Rect whole{0, 0, picture.width, picture.height};
        const Size crop = fitted(frame, whole, zoom);
        return {wholeFrame({byFocus(whole, crop.width, shot.focus), anchored(0, picture.height, crop.height, 0.5),
                            crop.width, crop.height},
                           frame)};
    }
    if (shot.playbook || shot.layout == Shot::Layout::split) return split(shot, zoom, framing, picture, frame);
    if (shot.layout == Shot::Layout::content) {
        const Rect box = inPixels(framing.content, picture);
        const Size crop = fitted(frame, box, zoom);
        return {wholeFrame({byFocus(box, crop.width, shot.focus), anchored(box.y, box.height, crop.height, 0.5),
                            crop.width, crop.height},
                           frame)};
    }
    // Any layout not handled above is framed on the face.
    const Rect box = inPixels(framing.face, picture);
    return {faceOnly(shot, framing, box, fitted(frame, box, zoom), picture, frame)};
}

}  // namespace tarvi::Crop
