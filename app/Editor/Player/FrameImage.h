#pragma once

#include <QImage>
#include <memory>

#include "platform/graphics/PixelBuffer.h"

namespace tarvi {

// A read-only QImage over the frame's own pixels, without copying them; the image keeps the
// frame alive as long as it or any copy of it lives. A null frame gives a null image.
QImage frameImage(std::shared_ptr<const graphics::PixelBuffer> frame);

}  // namespace tarvi
