/*
 * Hands each placement to the playbook stage along with the few plan fields the stage takes.
 */
#include "core/Render/PlaybookPainter.h"

#include "core/Playbooks/Stage.h"
#include "core/Render/Plan.h"

namespace tarvi {
namespace {

// What the stage reads of the plan.
StagePlan stagePlanOf(const Plan& plan) {
    return {.width = plan.frame.width,
            .height = plan.frame.height,
            .presets = plan.presets,
            .fonts = plan.fonts,
            .sources = plan.sources,
            .project = plan.project};
}

// Has no fields, so draw() changes nothing here when several threads share the one painter.
class StagePainter final : public PlaybookPainter {
public:
    graphics::Image draw(const PlacedOverlay& placed, double t, const graphics::Image& below,
                         const std::optional<graphics::Image>& source, const Framing& framing, const Plan& plan,
                         const std::optional<graphics::Image>& canvas) const override {
        return Stage::draw(placed, t, below, source, framing, stagePlanOf(plan), canvas);
    }
};

}  // namespace

const PlaybookPainter& PlaybookPainter::stage() {
    // Built on the first call, once even when threads arrive together, and kept until the program
    // ends, so callers may hold on to the reference.
    static const StagePainter painter;
    return painter;
}

}  // namespace tarvi
