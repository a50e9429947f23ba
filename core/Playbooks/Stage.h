#pragma once

#include <optional>

#include "core/Format/Framing.h"
#include "core/Playbooks/PlacedOverlay.h"
#include "core/Playbooks/StagePlan.h"
#include "platform/graphics/Image.h"

namespace tarvi::Stage {

// Draws a placed playbook at a video time: the layers that are on, bottom to top, each made,
// placed with its number fields, keyframes, entrance, exit and hold, faded and blended. Layers go
// onto the canvas when one is given (an empty picture draws the layers alone), else onto the
// picture below; "under" slots always show the picture below. The result is cropped to the frame
// (0, 0, W, H). Never fails: a layer that cannot be made is passed over. Thread-safe.
graphics::Image draw(const PlacedOverlay& placed, double time, const graphics::Image& below,
                     const std::optional<graphics::Image>& source, const Framing& framing, const StagePlan& plan,
                     const std::optional<graphics::Image>& canvas = std::nullopt);

// Seconds after the placement's start at which the layer comes on, by the rule that draws it.
double layerStart(const PlacedOverlay& placed, const PlaybookLayer& layer);

}  // namespace tarvi::Stage
