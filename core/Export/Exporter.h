#pragma once

#include <functional>
#include <optional>
#include <set>
#include <stop_token>
#include <string>

#include "core/Format/Project.h"
#include "core/Format/Video.h"
#include "platform/system/Files.h"

// Writes a video of a project as an MP4 movie (H.264 + AAC), the pictures the player shows and
// the sound the user chose to hear, with an optional SRT file beside it.
namespace tarvi::Exporter {

// The share of the movie written (0…1); called from the exporting thread about every 0.2 s.
using Progress = std::function<void(double)>;

// Works on the heard copy of the video: waits up to 90 s for each sound file still in the cloud,
// lays out the composition, writes the movie at `frameRate` frames a second (brought to a whole
// number), then, when asked, the subtitles at `file` with the extension "srt". A failed or
// cancelled export leaves whatever was at `file` as it was. A movie or subtitles file that is one of
// the project's footage or sound files is refused with MovieError, and a folder that cannot be
// written into with FileError naming `file`, before anything is written. Throws MediaError for
// unreadable footage, MovieError when the movie cannot be written, Cancelled when stopped and
// FileError when the subtitles cannot be written (the movie stays). Progress ends with 1 once the
// movie is written.
void exportVideo(const Video& video, const Project& project, const std::set<Uuid>& missing, const std::string& fonts,
                 const std::optional<Path>& package, double frameRate, const Path& file, bool subtitles,
                 bool includingMutedRows, bool includingMutedBlocks, const Progress& progress,
                 std::stop_token stop = {});

}  // namespace tarvi::Exporter
