#pragma once

#include <string_view>

#include "core/Playbooks/Playbook.h"
#include "core/Playbooks/PlacedOverlay.h"
#include "core/Playbooks/StageContext.h"
#include "core/Playbooks/StagePlan.h"
#include "platform/graphics/Image.h"
#include "platform/system/Bytes.h"

namespace tarvi::testing {

// A placement of the playbook in the JSON text from start to end, with its default values.
inline PlacedOverlay placed(std::string_view json, double start = 0, double end = 3) {
    Book book{Playbook::decode(bytesOf(json)), std::nullopt};
    PlaybookValues values = book.values(std::nullopt);
    return PlacedOverlay(start, end, Overlay{}, std::move(book), std::move(values));
}

// A small frame keeps the pixel tests fast.
inline StagePlan smallPlan(double width = 200, double height = 400) {
    StagePlan plan;
    plan.width = width;
    plan.height = height;
    return plan;
}

// A context for the first layer of the placement, held `held` seconds.
struct LayerScene {
    PlacedOverlay placement;
    StagePlan plan;
    Framing framing;
    graphics::Image below;
    std::optional<graphics::Image> source;
    std::size_t layer = 0;

    Stage::Context context(double held = 0, double life = 1) const {
        return Stage::Context{placement, placement.book.playbook.layers.at(layer), static_cast<int>(layer), held, life,
                              below, source, framing, plan};
    }
};

}  // namespace tarvi::testing
