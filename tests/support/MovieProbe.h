#pragma once

#include <filesystem>
#include <string>

namespace tarvi {

// Stream facts of a movie as ffprobe reports them, one "key=value" per line: each stream's
// codec_name, width, height and r_frame_rate, then the format's duration. Empty when
// ffprobe cannot read the file.
std::string probeMovie(const std::filesystem::path& movie);

}  // namespace tarvi
