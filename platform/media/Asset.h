#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/media/Orientation.h"

namespace tarvi {

class MediaFile;

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The first picture track of a file.
struct VideoTrackInfo {
    int stream = 0;             // the container's stream index
    PixelSize naturalSize;      // as stored, before the display matrix
    Orientation orientation;    // from the display matrix
    double nominalFrameRate = 0;  // frames per second as the file declares them; 0 when unknown

    // The size as shown: the natural size with the sides swapped for quarter turns.
    PixelSize displaySize() const;
    // Why its pictures cannot be drawn (the file gives no size for them, or a side longer than
    // the renderer takes), as the end of a sentence; nothing when they can.
    std::optional<std::string> undrawable() const;
};

// The first sound track of a file, with the stretch of source time it covers.
struct SoundTrackInfo {
    int stream = 0;
    int sampleRate = 0;
    int channels = 0;
    double start = 0;     // seconds of source time
    double duration = 0;  // seconds; 0 when the file does not say
};

// What a media file holds, as probed once when it is opened. Times are seconds of source time,
// which starts at 0 at the container's earliest stream start. Cover pictures attached to sound
// files are not picture tracks.
struct Asset {
    std::filesystem::path path;
    double duration = 0;  // seconds; 0 when the file does not say
    std::optional<VideoTrackInfo> video;
    std::optional<SoundTrackInfo> sound;

    // Probes the file; throws MediaError naming it when it is missing or not media.
    static Asset load(const std::filesystem::path& path);
    // The same facts from a file already open.
    static Asset probe(const MediaFile& file);
};

}  // namespace tarvi
