/*
 * Finds or makes a still for one second of a movie, trying the cheapest place first. A request
 * goes through memory, then the JPEG on disk, then a decode of the movie, and a picture found on
 * disk or decoded is put into memory on the way back. Two separate locks guard the stored pictures
 * and the pool of idle readers, and neither is held during file access or decoding.
 */
#include "core/Intake/Filmstrip.h"

#include <cmath>

#include "platform/graphics/Jpeg.h"
#include "platform/system/Files.h"
#include "platform/system/OwnFolders.h"
#include "platform/system/UserError.h"

namespace tarvi {

Filmstrip::Filmstrip(const Source& source, std::optional<std::filesystem::path> cache)
    : source_(source.id), file_(source.url()), cache_(std::move(cache)) {}

std::filesystem::path Filmstrip::stillsFolder() const { return std::filesystem::path("stills") / source_.text(); }

std::optional<std::filesystem::path> Filmstrip::fileOf(std::int64_t second) const {
    if (!cache_) return std::nullopt;
    return *cache_ / stillsFolder() / (std::to_string(second) + ".jpg");
}

Filmstrip::Still Filmstrip::still(std::int64_t second) const {
    const std::lock_guard guard(lock_);
    const auto found = images_.find(second);
    // The shared pointer is copied under the lock, so a caller's picture stays alive even if it is
    // dropped from memory a moment later.
    return found == images_.end() ? nullptr : found->second;
}

void Filmstrip::remember(std::int64_t second, const Still& picture) {
    const std::lock_guard guard(lock_);
    images_[second] = picture;
    // Measured before the push: with 600 entries queued, the new second becomes the 601st and the
    // oldest leaves with its picture.
    const bool full = order_.size() >= memoryLimit;
    order_.push_back(second);
    if (full) {
        images_.erase(order_.front());
        order_.pop_front();
    }
}

Filmstrip::Still Filmstrip::make(std::int64_t second) {
    if (Still known = still(second)) return known;
    const auto file = fileOf(second);
    if (file) {
        try {
            // A file that reads but gives no picture also falls through to decoding, and the new
            // still then replaces it.
            if (auto picture = Jpeg::decode(Files::read(*file), PixelLayout::bgra)) {
                auto stored = std::make_shared<const VideoFrame>(std::move(*picture));
                remember(second, stored);
                return stored;
            }
        } catch (const FileError&) {
            // Not made yet: decode it below.
        }
    }
    Still made = generate(second);
    if (!made) return nullptr;
    if (file) {
        try {
            OwnFolders::made(*cache_, stillsFolder());
            // Atomically, so a view reading the still at the same moment never sees half a file.
            Files::writeAtomically(*file, Jpeg::encode(*made, jpegQuality));
        } catch (const UserError&) {
            // An unwritable cache only means the still lives in memory alone.
        }
    }
    remember(second, made);
    return made;
}

Filmstrip::Still Filmstrip::generate(std::int64_t second) {
    std::unique_ptr<FrameReader> reader;
    {
        const std::lock_guard guard(readersLock_);
        if (!idleReaders_.empty()) {
            reader = std::move(idleReaders_.back());
            idleReaders_.pop_back();
        }
    }
    std::optional<VideoFrame> picture;
    try {
        // A reader is opened only when none was idle. If opening or reading throws, it is
        // destroyed on return instead of going back to the pool.
        if (!reader) {
            FrameReader::Options options;
            options.picture.layout = PixelLayout::bgra;
            options.picture.applyOrientation = true;
            options.picture.maximumSize = PixelSize{longestSide, longestSide};
            options.toleranceBefore = 0.5;
            options.toleranceAfter = 0.5;
            reader = std::make_unique<FrameReader>(file_, options);
        }
        picture = reader->frame(static_cast<double>(second));
    } catch (const UserError&) {
        // A missing or unreadable movie gives no still; the next call tries again.
        return nullptr;
    }
    {
        const std::lock_guard guard(readersLock_);
        idleReaders_.push_back(std::move(reader));
    }
    if (!picture) return nullptr;
    return std::make_shared<const VideoFrame>(std::move(*picture));
}

std::int64_t Filmstrip::step(double tile, double pointsPerSecond) {
    const double seconds = tile / std::max(pointsPerSecond, 0.0001);
    if (!(seconds > 1)) return 1;  // also for NaN
    // Doubles until the tile is covered: 90 points at 10 per second is 9 seconds, so 2, 4, 8, 16
    // gives 16. The bound of 2^62 stops the doubling before it overflows when the seconds are huge
    // or infinite.
    std::int64_t step = 2;
    while (step < seconds && step < (std::int64_t{1} << 62)) step *= 2;
    return step;
}

}  // namespace tarvi
