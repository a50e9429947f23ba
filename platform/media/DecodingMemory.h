#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/media/FFmpeg.h"

namespace tarvi {

// The memory a codec decodes its pictures into, in place of the codec's own: a mapping a
// picture, its planes laid out as the codec asks, ending on a page nothing may touch (a codec
// writing past a picture faults at once rather than spoiling what lies beyond). Pages are filled
// in as a mapping is made, all at once, and zeroed once (the codec's own pool zeroes what the
// system has just zeroed, a page fault at a time): fresh memory costs a few milliseconds a
// full-HD picture, about what decoding one does. Pictures handed back are taken again.
// A decoder about to keep many pictures can have their memory made ahead, while nobody waits.
// Thread-safe: the codec's frame threads take pictures at once. Pictures may outlive it.
class DecodingMemory {
public:
    // What reserve() came to.
    enum class Reserved { all, interrupted };

    DecodingMemory() = default;
    ~DecodingMemory();
    DecodingMemory(const DecodingMemory&) = delete;
    DecodingMemory& operator=(const DecodingMemory&) = delete;

    // Has the codec, not yet opened, take its pictures from here. The codec must go first.
    void serve(AVCodecContext& codec);

    // The bytes of a picture as the codec last asked for one; 0 before it has.
    std::size_t pictureBytes() const;
    // The pictures of that size whose memory has been made.
    std::size_t picturesMade() const;
    // Makes pictures of that size until `pictures` have been made in all, asking `interrupted`
    // between two. All when they are (or the system has no more memory to give, or the size is
    // not known yet); interrupted otherwise, to go on later.
    Reserved reserve(std::size_t pictures, const std::function<bool()>& interrupted);

private:
    // Where the planes of a picture lie in its bytes.
    struct Layout {
        std::array<int, 4> linesize{};
        std::array<std::size_t, 4> offset{};
        int planes = 0;
        std::size_t bytes = 0;
        bool operator==(const Layout&) const = default;
    };

    // Lays the planes of the picture out as the codec's own pool does: rows as long as its vector
    // code needs, all of a row's planes aligned alike. None for a picture the codec must lay out
    // itself (a hardware picture, a format with no planes).
    static std::optional<Layout> layoutOf(AVCodecContext& codec, const AVFrame& frame);
    static int takePicture(AVCodecContext* codec, AVFrame* frame, int flags);
    static AVBufferRef* makePicture(void* memory, std::size_t bytes);
    // The pool for pictures laid out so, made anew when the layout changes. Called under lock_.
    AVBufferPool* poolFor(const Layout& layout);

    mutable std::mutex lock_;
    // Under lock_:
    AVBufferPool* pool_ = nullptr;
    Layout layout_;
    std::size_t made_ = 0;
};

}  // namespace tarvi
