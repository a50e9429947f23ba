#include "core/Render/PlaybookPainter.h"

#include "core/Render/Plan.h"

namespace tarvi {
namespace {

// Stands where the playbook stage will draw: until it is part of the build, a placement draws no
// layers and the picture it is drawn onto comes back unchanged.
class StagePainter final : public PlaybookPainter {
public:
    graphics::Image draw(const PlacedOverlay&, double, const graphics::Image& below, const std::optional<graphics::Image>&,
                         const Framing&, const Plan& plan, const std::optional<graphics::Image>& canvas) const override {
        return canvas.value_or(below).cropped({0, 0, plan.frame.width, plan.frame.height});
    }
};

}  // namespace

const PlaybookPainter& PlaybookPainter::stage() {
    static const StagePainter painter;
    return painter;
}

}  // namespace tarvi
