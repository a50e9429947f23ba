#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

#include "platform/media/DecodeAhead.h"

namespace tarvi {

// The open decoders of the sources being read, at most `capacity` of them: opening one more
// closes the one used longest ago, so a video cut from fifty sources never holds fifty decoders
// (each a thread, several frame threads and a dozen pictures). One cache may serve several
// readers (an export, the preview players): each reader asks under a client id of its own, so
// two readers of one file keep their own places in it while sharing the bound. Thread-safe.
class DecoderCache {
public:
    static constexpr int kDefaultCapacity = 8;

    explicit DecoderCache(int capacity = kDefaultCapacity);

    // A new client id, never given out before by this cache.
    std::uint64_t newClient();

    // The decoder of the file for the client and track with that threading, opened when it is
    // not open (closing the least recently used idle one when the cache is full). A decoder still
    // in a caller's hands is never closed; when every open one is, the cache goes over its bound
    // until they come back. Throws MediaError when the file cannot be opened.
    std::shared_ptr<DecodeAhead> acquire(std::uint64_t client, int track, const std::filesystem::path& file,
                                         VideoDecoder::Threading threading = VideoDecoder::Threading::frames,
                                         VideoDecoder::Deblocking deblocking = VideoDecoder::Deblocking::full);

    // The decoder acquire() would give, when it is open; none otherwise, opening nothing.
    std::shared_ptr<DecodeAhead> find(std::uint64_t client, int track, const std::filesystem::path& file,
                                      VideoDecoder::Threading threading, VideoDecoder::Deblocking deblocking);

    // Closes the client's decoders (a reader that is done).
    void release(std::uint64_t client);
    // Gives client `to` the decoders of client `from` that `wanted` picks, where they stand: a
    // reader made in place of another reads on from where that one got to. The others stay
    // `from`'s. Neither client may be reading meanwhile.
    using Wanted = std::function<bool(int track, const std::filesystem::path& file, const DecodeAhead& decoder)>;
    void handOver(std::uint64_t from, std::uint64_t to, const Wanted& wanted);

    // How many decoders are open now, the most that were open at once, and how many were opened
    // in all.
    int openCount() const;
    int mostOpen() const;
    int timesOpened() const;

private:
    struct Entry {
        std::uint64_t client = 0;
        int track = 0;
        std::filesystem::path file;
        VideoDecoder::Threading threading = VideoDecoder::Threading::frames;
        VideoDecoder::Deblocking deblocking = VideoDecoder::Deblocking::full;
        std::shared_ptr<DecodeAhead> decoder;
    };

    // The entry asked for, made the most recently used, or the end. Called under lock_.
    std::list<Entry>::iterator used(std::uint64_t client, int track, const std::filesystem::path& file,
                                    VideoDecoder::Threading threading, VideoDecoder::Deblocking deblocking);

    const int capacity_;
    std::atomic<std::uint64_t> nextClient_{1};
    mutable std::mutex lock_;
    std::list<Entry> entries_;  // the most recently used first
    int mostOpen_ = 0;
    int timesOpened_ = 0;
};

}  // namespace tarvi
