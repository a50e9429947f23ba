#pragma once

#include "platform/graphics/Image.h"
#include "platform/graphics/PixelBuffer.h"
#include "platform/media/VideoCompositionSettings.h"
#include "platform/system/UserError.h"

namespace tarvi {

// A frame of a composition could not be drawn.
class FrameError : public UserError {
public:
    FrameError() : UserError("A frame could not be drawn.") {}
    std::string debugDescription() const override { return "FrameError(domain: \"Tarvi\", code: 1)"; }
};

// Draws the frames of a video composition: the plan taken from the cut's box, the cut's source
// picture stood upright, the frame renderer's picture cropped to the frame. Keeps no state;
// called on several rendering threads at once.
namespace Compositor {

// Throws FrameError when the request carries no cut instruction.
graphics::Image draw(const FrameRequest& request);

// The picture stood upright by an image orientation (1, 3, 6 or 8; others leave it as it is),
// its extent moved to start at (0, 0).
graphics::Image upright(const graphics::Image& image, int orientation);

}  // namespace Compositor

}  // namespace tarvi
