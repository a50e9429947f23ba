#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <vector>

#include "core/Format/Source.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// A coarse sound-level curve of a media file: one byte per short window, the window's peak on a
// logarithmic scale from −60 dB (0) to full scale (255). Level i covers i / rate to (i + 1) / rate
// seconds. Measured from the first sound track at 8000 samples per second, mono, 16-bit.
struct Loudness {
    static constexpr int perSecond = 10;  // levels per second of a source's curve

    std::vector<std::uint8_t> levels;
    int rate = perSecond;

    // A source's curve (its id and path are used), read from the cache folder's "loudness/<ID>.bin" when there, else measured
    // and stored there atomically (cache errors only mean measuring again next time). Throws
    // MediaError when the file cannot be read and Cancelled when stopped; nothing is cached then.
    static Loudness of(const Source& source, const std::optional<std::filesystem::path>& cache,
                       std::stop_token stop = {});
    // A library file's curve at 100 levels per second, never cached.
    static Loudness ofFile(const std::filesystem::path& file, std::stop_token stop = {});
    // The level bytes at the given rate; empty for a file without sound. The last, incomplete
    // window gives no level. Memory stays flat whatever the file's length.
    static std::vector<std::uint8_t> measure(const std::filesystem::path& file, int perSecond,
                                             std::stop_token stop = {});

    // The level of a window whose loudest 16-bit sample has the magnitude (0…32768).
    static std::uint8_t levelOfPeak(int peak);

    // The loudest level from one time to another (both windows included) as 0…1; 0 outside the curve.
    double level(double from, double to) const;
    // That level as a linear amplitude 0…1.
    double amplitude(double from, double to) const;

    // The cache file of a source: <cache>/loudness/<ID>.bin.
    static std::filesystem::path cacheFile(const std::filesystem::path& cache, const Uuid& source);

    bool operator==(const Loudness&) const = default;
};

}  // namespace tarvi
