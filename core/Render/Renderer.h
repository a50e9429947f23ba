#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/Render/CaptionCache.h"
#include "core/Render/Crop.h"
#include "core/Render/Plan.h"
#include "core/Render/PlaybookPainter.h"
#include "platform/graphics/Image.h"
#include "platform/system/Uuid.h"

// Draws the finished frames of a video from its render plan. Frames are picture recipes in a
// y-up space whose frame is the rectangle (0, 0, W, H) of the plan's frame size; the caller
// renders them. Keeps no state: the same plan, time and source picture always give the same
// frame. Thread-safe as far as the painter and the caption cache are (both guard themselves).
namespace tarvi::Renderer {

// The picture with all four channels multiplied by the opacity held within 0…1: on
// premultiplied colour an even fade. Never fails.
graphics::Image fade(const graphics::Image& image, double opacity);

// The frame at video time t: black, the shot's picture (a generated cut, a layout playbook or
// the built-in panels), its entrance transition, the overlays, the caption, then the overlays
// that cover captions; cropped to the frame. `image` is the upright source picture playing at t
// (none in a gap, a generated cut or for a missing file), `source` the id of its source. A plan
// without shots gives plain black. Never fails.
graphics::Image render(const std::optional<graphics::Image>& image, const std::optional<Uuid>& source, const Plan& plan,
                       double t, CaptionCache& captions, const PlaybookPainter& painter = PlaybookPainter::stage());

// The part of the picture the panel names, scaled into the panel's place on a frame `frameHeight`
// high. Parts of the source rectangle outside the picture show its edge pixels stretched.
graphics::Image draw(const graphics::Image& image, const Panel& panel, double frameHeight);

// The overlays drawn at t, in drawing order: generator overlays by their timeline lanes (equal
// lanes in plan order), then the others in plan order; only those alive at t.
std::vector<const PlacedOverlay*> overlayOrder(const Plan& plan, double t);

// The picture so far passed through the entrance transition `kind` at progress p (0 at the
// shot's start, 1 after 0.3 s) on a frame of the size. An unknown kind, or p ≥ 1, changes
// nothing. Never fails.
graphics::Image transitionIn(std::string_view kind, const graphics::Image& image, double p, graphics::Size frame);

// The caption layer of the cue at video time t, in place on the frame: moved, scaled, turned
// and faded by its entrance, exit and placement. `shot` is the shot in force at t, `source` the
// source picture's source. None when no caption picture can be drawn.
std::optional<graphics::Image> caption(const CaptionCue& cue, double t, const Shot& shot, const std::optional<Uuid>& source,
                                       const Plan& plan, CaptionCache& captions);

}  // namespace tarvi::Renderer
