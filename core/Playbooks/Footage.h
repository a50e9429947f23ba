#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/graphics/Image.h"
#include "platform/system/Files.h"

namespace tarvi {

class FrameReader;
class VideoDecoder;
class FrameScaler;

// The picture of one video file at any requested time, synchronously, for drawing code. Requests
// that follow each other closely in time are served by a sequential reader that decodes forward
// (the current frame and one read ahead); jumps are served by stills, cached by frame number at
// 30 per second. Pictures are not scaled, and stand upright as the track says the camera was held
// (as the footage's cut in a video does). Thread-safe: one request at a time holds the object's
// lock, and the decoding runs on the asking thread (so a pool thread never waits on work queued
// behind it).
class Footage {
public:
    // Cheap: nothing is read until the first request.
    explicit Footage(Path file);
    ~Footage();
    Footage(const Footage&) = delete;
    Footage& operator=(const Footage&) = delete;

    // The picture to show at t seconds of the file, or nothing when the file has no readable
    // video track. The first request of a file is a still; a request at most 0.2 s after the
    // previous one starts the sequential reader.
    std::optional<graphics::Image> frame(double t);
    // The file's duration in seconds (the file is opened for it when it is not yet); 0 when it
    // cannot be read.
    double length();
    // The bytes of the pictures held (current, read ahead and stills); readable without the lock.
    std::size_t bytes() const { return bytes_.load(); }
    // How many stills are cached, for tests.
    std::size_t stillCount() const;
    // How many times the sequential reader was started, for tests.
    std::size_t readerStarts() const;

    // At most this many stills, and at most this many bytes of them, are kept.
    static constexpr std::size_t kStillLimit = 91;
    static constexpr std::size_t kStillBytes = 48u << 20;

private:
    struct Decoded {
        double t = 0;
        graphics::Image image;
    };
    struct Sequential;

    void open();
    void start(double t);
    std::optional<Decoded> next();
    std::optional<graphics::Image> still(double t);
    void countBytes();

    const Path file_;
    mutable std::mutex lock_;
    bool opened_ = false;
    bool hasTrack_ = false;
    std::unique_ptr<Sequential> reader_;
    std::optional<Decoded> current_;
    std::optional<Decoded> upcoming_;
    std::optional<double> asked_;
    std::size_t starts_ = 0;
    std::map<long long, graphics::Image> stills_;
    std::unique_ptr<FrameReader> generator_;
    double length_ = 0;
    std::atomic<std::size_t> bytes_{0};
};

}  // namespace tarvi
