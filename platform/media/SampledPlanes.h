#pragma once

#include <vector>

#include "platform/graphics/ImageNode.h"
#include "platform/media/FFmpeg.h"

namespace tarvi::SampledPlanes {

// Makes parts of an encoder's picture (YUV 4:2:0, 8 bits) straight from the planes of the
// decoded pictures they show (see graphics::Image::sampledParts and decodedFrameOf), scaled
// plane by plane with bilinear filtering, edge samples repeated: no pixels in between, no colour
// conversion. The parts' areas are in the y-up space of a frame as tall as the picture. Writes
// nothing and returns false unless every part is of a decoded picture shrunk to no less than half
// its size, and lies on whole pixels with even edges inside the picture (or on its edge), so that
// no chroma sample is shared with pixels made otherwise. Thread-safe; parts of one picture may be made on several threads when
// they do not overlap.
bool make(const std::vector<graphics::SampledPart>& parts, AVFrame& picture);

}  // namespace tarvi::SampledPlanes
