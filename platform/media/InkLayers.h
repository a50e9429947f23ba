#pragma once

#include <vector>

#include "platform/graphics/ImageNode.h"
#include "platform/media/FFmpeg.h"

namespace tarvi::InkLayers {

// Lays the layers (see graphics::Image::sampledParts), lowest first, onto an encoder's picture
// (YUV 4:2:0, 8 bits) whose parts under them are made: each layer's pixels are drawn over its area
// only, widened to whole chroma blocks, and laid by source over straight onto the samples, so the
// pictures under a line of text or a sticker are never drawn as pixels. The areas are in the y-up
// space of a frame as tall as the picture; what lies outside the picture is left out. Throws what
// drawing throws. Thread-safe; layers of one picture may be laid on several threads when their
// widened areas do not overlap.
void lay(const std::vector<graphics::InkLayer>& layers, AVFrame& picture);

}  // namespace tarvi::InkLayers
