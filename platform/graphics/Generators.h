#pragma once

#include <cstdint>

#include "platform/graphics/Image.h"
#include "platform/graphics/Rgba.h"

namespace tarvi::graphics {

// The colour everywhere (infinite extent).
Image constantColour(const Rgba& colour);
// Goes from `colour0` at `point0` to `colour1` at `point1` along the line between them and
// keeps the end colours beyond them (infinite extent).
Image linearGradient(Point point0, const Rgba& colour0, Point point1, const Rgba& colour1);
// Upright stripes `width` wide, `colour0` from the centre's x rightwards, then `colour1`,
// repeating both ways (infinite extent).
Image stripes(Point centre, const Rgba& colour0, const Rgba& colour1, double width);
// Four independent random components per whole pixel, the same for the same seed and pixel
// (infinite extent).
Image noise(std::uint64_t seed = 0);
// A filled rectangle with corners rounded by `radius` (held within half the shorter side).
Image roundedRectangle(const Rect& rect, double radius, const Rgba& colour);
// The outline of such a rectangle, the line centred on its edge.
Image roundedRectangleStroke(const Rect& rect, double radius, double lineWidth, const Rgba& colour);

namespace Shapes {
// Adds a rounded rectangle to the context's path (radius held within half the shorter side).
void addRoundedRectangle(cairo_t* context, const Rect& rect, double radius);
}  // namespace Shapes

}  // namespace tarvi::graphics
