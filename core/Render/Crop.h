#pragma once

#include <vector>

#include "core/Format/Framing.h"
#include "core/Format/Shot.h"
#include "platform/graphics/Rect.h"

namespace tarvi {

// One part of the output frame and the part of the source picture shown in it. Both rectangles
// have their origin at the top-left corner with y growing downward (unlike pictures); `source`
// is in picture pixels and may reach outside the picture, `frame` is in frame pixels.
struct Panel {
    graphics::Rect source;
    graphics::Rect frame;
    bool operator==(const Panel&) const = default;
};

// The built-in framings of a shot (split, content, face).
namespace Crop {

// The panels of a shot at one moment: one, or two for a split (upper panel first). Frames at
// least as wide as tall show the whole picture; taller frames follow the layout, a shot naming a
// playbook getting the split. `zoom` punches in (below 1 acts as 1). Never fails.
std::vector<Panel> panels(const Shot& shot, double zoom, const Framing& framing, graphics::Size picture,
                          graphics::Size frame);

}  // namespace Crop
}  // namespace tarvi
