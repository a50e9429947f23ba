#include "core/Render/Compositor.h"

#include <numbers>

#include "core/Render/CutInstruction.h"
#include "core/Render/Renderer.h"

namespace tarvi::Compositor {

graphics::Image upright(const graphics::Image& image, int orientation) {
    // Turns on screen: 6 a quarter clockwise, 8 a quarter counter-clockwise, 3 a half; in this
    // y-up space a clockwise turn is a negative angle.
    double angle = 0;
    if (orientation == 6) angle = -std::numbers::pi / 2;
    if (orientation == 8) angle = std::numbers::pi / 2;
    if (orientation == 3) angle = std::numbers::pi;
    const graphics::Image turned = angle == 0 ? image : image.transformed(graphics::Affine::rotation(angle));
    const graphics::Rect extent = turned.extent();
    return turned.translated(-extent.x, -extent.y);
}

graphics::Image draw(const FrameRequest& request) {
    const auto* instruction = dynamic_cast<const CutInstruction*>(request.instruction());
    if (instruction == nullptr) throw FrameError();
    const auto plan = instruction->box->plan();
    const double t = request.compositionTime();
    std::optional<graphics::Image> picture;
    if (instruction->track)
        if (auto source = request.sourceFrame(*instruction->track)) picture = upright(*source, instruction->upright);
    const graphics::Image frame = Renderer::render(picture, instruction->source, *plan, t,
                                                   instruction->box->captions());
    const PixelSize size = request.renderSize();
    graphics::Image shown = frame.cropped({0, 0, plan->frame.width, plan->frame.height});
    // A preview may ask for a smaller frame; the scale joins the pending transforms, so the
    // pictures are still resampled only once.
    const bool scaled = size.width != plan->frame.width || size.height != plan->frame.height;
    if (scaled && plan->frame.width > 0 && plan->frame.height > 0)
        shown = shown.transformed(
            graphics::Affine::scale(size.width / plan->frame.width, size.height / plan->frame.height));
    return shown;
}

}  // namespace tarvi::Compositor
