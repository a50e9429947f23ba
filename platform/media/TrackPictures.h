#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/graphics/Image.h"
#include "platform/media/Composition.h"
#include "platform/media/FrameScaler.h"
#include "platform/media/VideoDecoder.h"

namespace tarvi {

// The pictures of one composition picture track at composition times, read from its files with
// one decoder per file. Reading forward decodes on from where it stands; a jump back or far ahead
// seeks. Pictures come as stored (not turned upright). Thread-safe: one caller at a time reads,
// the others wait.
class TrackPictures {
public:
    explicit TrackPictures(const CompositionTrack& track);
    ~TrackPictures();

    // The picture showing at composition time (seconds), or nothing where the track has no span or no
    // picture. Throws MediaError when a file cannot be read.
    std::optional<graphics::Image> at(double time);

private:
    class FileReader;

    const CompositionTrack& track_;
    std::mutex lock_;
    std::map<std::filesystem::path, std::unique_ptr<FileReader>> readers_;
};

}  // namespace tarvi
