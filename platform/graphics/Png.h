#pragma once

#include <filesystem>
#include <optional>

#include "platform/graphics/PixelBuffer.h"

namespace tarvi::graphics::Png {

// Writes the pixels as a PNG file; throws FileError when it cannot.
void write(const PixelBuffer& pixels, const std::filesystem::path& path);
// The pixels of a PNG file, or nothing when it cannot be read as one.
std::optional<PixelBuffer> read(const std::filesystem::path& path);

}  // namespace tarvi::graphics::Png
