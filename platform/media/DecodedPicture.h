#pragma once

#include <memory>

#include "platform/graphics/Image.h"
#include "platform/media/FFmpeg.h"

namespace tarvi {

// A picture as the decoder made it (its planes shared by reference, never copied) and its
// source time in seconds. Immutable once made; shared between threads.
struct DecodedPicture {
    ffmpeg::FramePtr frame;
    double time = 0;
};

// The picture as an image with extent (0, 0, width, height), stored orientation. Only the part a
// drawing needs is turned into pixels, when it is drawn, on the drawing thread.
graphics::Image imageOf(std::shared_ptr<const DecodedPicture> picture);

}  // namespace tarvi
