#pragma once

#include "platform/graphics/PixelBuffer.h"

namespace tarvi::graphics::GaussianKernel {

// The buffer blurred with a Gaussian of the given sigma (pixels), less `margin` pixels on every
// side: callers render that much more than they need so that the kept part sees all of its
// neighbours. Beyond the buffer's edges its edge pixels count as repeated.
// Three box blurs stand in for the Gaussian; from sigma 8 on they run on a picture scaled down
// by up to 4 (block averages) and scaled back up bilinearly, which looks the same at such blurs.
PixelBuffer blur(const PixelBuffer& source, double sigma, int margin);

}  // namespace tarvi::graphics::GaussianKernel
