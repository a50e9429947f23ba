#pragma once

#include <optional>

#include "platform/media/VideoFrame.h"
#include "platform/system/Bytes.h"

namespace tarvi::Jpeg {

// The frame as a baseline JPEG. Quality runs from 0 (smallest) to 1 (best), as the image writers
// of desktop platforms take it; values outside are held to it. Throws UserError when the encoder
// fails, which only happens for an empty frame.
Bytes encode(const VideoFrame& frame, double quality);

// The picture in the bytes, in the asked layout; nothing when they are not a readable JPEG
// (damaged, cut short or another format).
std::optional<VideoFrame> decode(const Bytes& bytes, PixelLayout layout);

}  // namespace tarvi::Jpeg
