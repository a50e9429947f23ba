#pragma once

#include <memory>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageNode.h"
#include "platform/media/FFmpeg.h"

namespace tarvi {

// A picture as the decoder made it (its planes shared by reference, never copied), its source
// time in seconds and how long it shows (0 when the file does not say). Immutable once made;
// shared between threads.
struct DecodedPicture {
    ffmpeg::FramePtr frame;
    double time = 0;
    double duration = 0;
};

// The picture as an image with extent (0, 0, width, height), stored orientation. Only the part a
// drawing needs is turned into pixels, when it is drawn, on the drawing thread.
graphics::Image imageOf(std::shared_ptr<const DecodedPicture> picture);

// The decoded picture whose samples a part shows, when the part is of a picture made by
// imageOf() (see graphics::Image::sampledParts). Such a picture gives sampled parts only while
// its samples are in the encoder's form: YUV 4:2:0, 8 bits, BT.709, limited range.
const AVFrame* decodedFrameOf(const graphics::SampledPart& part);

}  // namespace tarvi
