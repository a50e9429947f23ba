#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/Rgba.h"

namespace tarvi::graphics {

// Filters that change each pixel's colour on its own. They work on straight (unpremultiplied)
// colour, clamp the result to 0…1 and keep the picture's extent; the colour matrix alone works
// on the premultiplied components.

// Each output component is the dot product of its vector with the premultiplied (r, g, b, a),
// plus its bias, held within 0…1: scaling all four alike is a plain fade, and a zero alpha row
// keeps the colour for adding onto another picture.
struct ColourMatrix {
    std::array<double, 4> red{1, 0, 0, 0};
    std::array<double, 4> green{0, 1, 0, 0};
    std::array<double, 4> blue{0, 0, 1, 0};
    std::array<double, 4> alpha{0, 0, 0, 1};
    std::array<double, 4> bias{0, 0, 0, 0};
};
Image colourMatrix(const Image& image, const ColourMatrix& matrix);

// Saturation mixes from grey (0) through the colour (1) beyond it; brightness is added to each
// component; contrast scales the distance from the middle grey.
Image colourControls(const Image& image, double saturation, double brightness, double contrast);

// A colour lookup table: dimension³ entries of premultiplied (r, g, b, a) floats, red varying
// fastest, then green, then blue; looked up with the input colour, interpolated between entries.
struct ColourCube {
    int dimension = 0;
    std::vector<float> entries;
};
// A cube whose size does not match its dimension leaves the picture unchanged.
Image colourCube(const Image& image, std::shared_ptr<const ColourCube> cube);

// The picture's luminance tinted with the colour, mixed with the original by the intensity.
Image monochrome(const Image& image, const Rgba& colour, double intensity);
// Each component rounded to one of `levels` steps (2 or more; fewer leaves the picture as is).
Image posterize(const Image& image, double levels);
Image invert(const Image& image);
// A brown-toned version mixed with the original by the intensity.
Image sepia(const Image& image, double intensity);
// Black and white with a little more contrast, as of a monochrome photograph.
Image mono(const Image& image);

}  // namespace tarvi::graphics
