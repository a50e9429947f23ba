#pragma once

#include <optional>

#include "core/Format/Framing.h"
#include "core/Playbooks/PlacedOverlay.h"
#include "platform/graphics/Image.h"

namespace tarvi {

struct Plan;

// What the renderer asks of whoever draws placed playbooks (overlays, layout shots, generated
// cuts). The playbook stage is the painter of every real frame; tests hand in their own.
// Implementations are called from several rendering threads at once.
class PlaybookPainter {
public:
    virtual ~PlaybookPainter() = default;

    // Draws the placement's layers alive at video time t onto the canvas when one is given, else
    // onto `below`, and returns that picture cropped to the plan's frame. `source` is the live
    // source picture, when there is one. Never fails.
    virtual graphics::Image draw(const PlacedOverlay& placed, double t, const graphics::Image& below,
                                 const std::optional<graphics::Image>& source, const Framing& framing, const Plan& plan,
                                 const std::optional<graphics::Image>& canvas) const = 0;

    // The painter that draws through the playbook stage.
    static const PlaybookPainter& stage();
};

}  // namespace tarvi
