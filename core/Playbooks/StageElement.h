#pragma once

#include <optional>
#include <string>

#include "core/Playbooks/StageContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Rgba.h"

// The makers of layer pictures, called from Stage::draw and from each other.
namespace tarvi::Stage {

// The layer's picture at this moment, or nothing when it has none.
std::optional<Made> element(const Context& context);
// A picture, an emoji ("emoji:" and the glyph) or a video frame named by a path: absolute, in
// the project package ("media/…" when the plan has a project) or in the playbook's folder. A
// relative path that climbs out of its folder gives nothing.
std::optional<graphics::Image> file(const std::optional<std::string>& path, const Context& context);
// A shape word drawn over the rectangle: "round" (radius a share of the shorter side, at most
// half), "circle", "ring", anything else a plain rectangle.
std::optional<graphics::Image> shape(const std::string& word, const graphics::Rect& rect, const graphics::Rgba& colour,
                                     double radius);
// A layout's panel cut from the live source frame, sized to the target (pixels, each optional).
std::optional<Made> panel(const std::string& word, const Context& context, std::optional<double> w,
                          std::optional<double> h);
// The picture with its corners rounded (radius a share of the shorter side); unchanged without a
// positive radius or for an endless picture.
graphics::Image rounded(const graphics::Image& picture, std::optional<double> radius);
// The footage a slot word shows: the picture below, a framing box of the source, a stretch of the
// recording ("rec:A-B") or a file.
std::optional<graphics::Image> slot(const std::optional<std::string>& word, const Context& context);

}  // namespace tarvi::Stage
