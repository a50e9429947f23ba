#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/Format/Source.h"
#include "platform/media/FrameReader.h"
#include "platform/media/VideoFrame.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// Small stills of one source, one per whole second of source time, for the strips of pictures
// in the views. The most recent 600 stay in memory; every still made is also kept on disk in the
// cache folder as "stills/<ID>/<second>.jpg", so a strip shown again, even after reopening the
// project, decodes no video. Stills are upright, at most 320 pixels on the longer side.
//
// Thread-safe: any number of threads may call still() and make() at once. One lock guards the
// memory only; reading files, decoding and writing happen outside it. Two make() calls for one
// second before either has stored it both do the work, and the later one wins.
class Filmstrip {
public:
    using Still = std::shared_ptr<const VideoFrame>;

    static constexpr std::size_t memoryLimit = 600;
    static constexpr int longestSide = 320;
    static constexpr double jpegQuality = 0.7;

    // The stills of the source's file (its id and path are used). Opens nothing yet: the movie is
    // opened by the first still that must be decoded.
    Filmstrip(const Source& source, std::optional<std::filesystem::path> cache);

    const Uuid& source() const { return source_; }

    // The still of the second if it is in memory; never waits.
    Still still(std::int64_t second) const;

    // The still of the second: from memory, else from its disk file, else decoded (any picture
    // within half a second) and written to disk. Nothing when the movie has no picture there or
    // cannot be read; nothing is stored then, so a later call tries again.
    Still make(std::int64_t second);

    // The spacing of stills in whole seconds for tiles of a width at a timeline scale: 1, or the
    // smallest power of two that covers one tile.
    static std::int64_t step(double tile, double pointsPerSecond);

    // The disk file of a still.
    std::optional<std::filesystem::path> fileOf(std::int64_t second) const;

private:
    void remember(std::int64_t second, const Still& picture);
    Still generate(std::int64_t second);

    // The source's stills inside the cache: "stills/<ID>".
    std::filesystem::path stillsFolder() const;

    Uuid source_;
    std::filesystem::path file_;
    std::optional<std::filesystem::path> cache_;

    mutable std::mutex lock_;  // guards images_ and order_
    std::map<std::int64_t, Still> images_;
    std::deque<std::int64_t> order_;  // oldest first; finding a still does not refresh it

    // Decoders are not thread-safe, so each generating thread borrows one; idle ones wait here.
    std::mutex readersLock_;
    std::vector<std::unique_ptr<FrameReader>> idleReaders_;
};

}  // namespace tarvi
