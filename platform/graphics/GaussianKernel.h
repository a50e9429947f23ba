#pragma once

#include "platform/graphics/PixelBuffer.h"

namespace tarvi::graphics::GaussianKernel {

// Three box blurs in a row stand in for a Gaussian of the given sigma (pixels).

// By how much a picture may be scaled down before blurring with this sigma and scaled back up
// after without a visible difference (1, 2 or 4): large blurs keep no detail finer than that.
int reduction(double sigma);
// The pixels scaled down to half size, each the average of a 2 × 2 block (edge blocks of what
// there is).
PixelBuffer halved(const PixelBuffer& pixels);
// Writes the halved pixels into the target's rows from `top` (not below 0) on, as one strip of a
// larger picture being halved; what falls outside the target is left out.
void halveInto(const PixelBuffer& pixels, PixelBuffer& target, int top);
// Blurs the pixels in place; beyond the buffer's edges its edge pixels count as repeated.
void blur(PixelBuffer& pixels, double sigma);

}  // namespace tarvi::graphics::GaussianKernel
