/*
 * Runs ffprobe through the shell and returns its key=value lines for the streams and the duration;
 * its error messages are discarded.
 */
#include "support/MovieProbe.h"

#include <cstdio>
#include <memory>

namespace tarvi {

std::string probeMovie(const std::filesystem::path& movie) {
    const std::string line = "ffprobe -v error -show_entries stream=codec_name,width,height,r_frame_rate "
                             "-show_entries format=duration -of default=noprint_wrappers=1 '" +
                             movie.string() + "' 2>/dev/null";
    // pclose also waits for the child to end, and unique_ptr does not call it for a null pipe.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
    std::string output;
    if (!pipe) return output;
    char buffer[4096];
    while (const auto got = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, got);
    return output;
}

}  // namespace tarvi
