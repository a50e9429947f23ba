#pragma once

#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>

#include "platform/media/CompositionRenderer.h"
#include "platform/system/Processors.h"

namespace tarvi {

// How a movie is encoded: H.264 (libx264) at a constant rate factor and preset, AAC sound.
struct MovieSettings {
    std::string preset = "fast";
    int crf = 18;
    int soundBitRate = 192'000;
    // The encoder's own choice of one and a half threads per processor, but counting only the
    // processors the process may use: with one per processor its threads wait on each other's
    // pictures while processors stand idle.
    int encoderThreads = (3 * Processors::usable() + 1) / 2;
};

// Writes what a composition renderer plays as an MPEG-4 movie (H.264 + AAC, the index at the
// front so players can start before the whole file has arrived).
namespace MovieExporter {

// Reports the share written (0…1), from the calling thread, about every 0.2 s.
using Progress = std::function<void(double)>;

// Writes the movie to a temporary file beside `target` and moves it into place only when it is
// complete, so a failed or cancelled export leaves whatever was at `target` untouched. A folder
// at `target` is an error, never removed. Throws MovieError when encoding or writing fails, MediaError when a source cannot be read, and
// Cancelled when stopped.
void write(CompositionRenderer& renderer, const std::filesystem::path& target, const MovieSettings& settings,
           const Progress& progress, std::stop_token stop = {});

}  // namespace MovieExporter

}  // namespace tarvi
