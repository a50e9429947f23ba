/*
 * Maps the key pictures listed in media files' indexes to frame numbers of a composition. Key
 * times are read per file in source seconds, shifted through each picture segment that uses the
 * file, and rounded up to whole frames. The lookup's binary search relies on the resulting list
 * being sorted.
 */
#include "app/Editor/Player/KeyFrames.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

#include "platform/media/MediaFile.h"

namespace tarvi {

namespace {

// The source times (seconds) of the key pictures of the file's first picture track.
std::vector<double> keyTimesOf(const std::filesystem::path& file) {
    std::vector<double> times;
    try {
        MediaFile media(file);
        const std::optional<int> index = media.firstVideoStream();
        if (!index) return times;
        AVStream* stream = media.stream(*index);
        const double base = av_q2d(stream->time_base);
        const int count = avformat_index_get_entries_count(stream);
        for (int i = 0; i < count; ++i) {
            const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
            if (entry && (entry->flags & AVINDEX_KEYFRAME))
                times.push_back(static_cast<double>(entry->timestamp) * base - media.origin());
        }
    } catch (const std::exception&) {
        // Without an index, backward play decodes stretches of its own length.
    }
    return times;
}

}  // namespace

std::vector<std::int64_t> keyFramesOf(const CompositionRenderer& renderer) {
    const double frame = renderer.settings().frameDuration.seconds();
    // Written as a negation so that a NaN duration is turned away along with zero and negative
    // ones.
    if (!(frame > 0)) return {};
    // A file cut into several segments is opened once per call; an empty result is kept too.
    std::map<std::filesystem::path, std::vector<double>> keyTimes;
    std::vector<std::int64_t> frames;
    for (const auto& track : renderer.composition().tracks()) {
        if (track.kind != TrackKind::picture) continue;
        for (const auto& segment : track.segments) {
            auto found = keyTimes.find(segment.file);
            if (found == keyTimes.end()) found = keyTimes.emplace(segment.file, keyTimesOf(segment.file)).first;
            const double from = secondsOf(segment.sourceStart);
            const double length = secondsOf(segment.target.duration);
            const double start = secondsOf(segment.target.start);
            for (const double key : found->second) {
                // The first key picture's decoding time may lie just before the span it opens.
                if (key + kKeyFrameLag < from || key >= from + length) continue;
                // With frames of 0.04 s, a segment at 2 s playing its source from 10 s, and a key
                // at 11 s: (2 + 1 + 0.1) / 0.04 = 77.5, so frame 78. The bound below keeps the
                // cast within 64 bits.
                const double shows = std::ceil((start + std::max(key - from + kKeyFrameLag, 0.0)) / frame);
                if (std::isfinite(shows) && shows < 9.0e18) frames.push_back(static_cast<std::int64_t>(shows));
            }
        }
    }
    std::sort(frames.begin(), frames.end());
    // Removes adjacent equals, so it needs the sort; overlapping tracks can give the same frame
    // twice.
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
}

std::optional<std::int64_t> keyFrameAtOrBefore(const std::vector<std::int64_t>& keys, std::int64_t k) {
    // The first key beyond k, so the one before it may equal k: among 0, 48 and 96, k = 48 gives
    // 48 and k = 47 gives 0.
    const auto after = std::upper_bound(keys.begin(), keys.end(), k);
    if (after == keys.begin()) return std::nullopt;
    return *std::prev(after);
}

}  // namespace tarvi
