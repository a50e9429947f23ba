/*
 * Keeps open decoders in one list ordered by last use, guarded by one mutex. Lookups go through
 * used(), which moves a hit to the front; acquire() adds new entries there and seeks idle ones to
 * close from the back. Entries that leave move to a local list declared before the lock guard, so
 * it is destroyed after the mutex is free.
 */
#include "platform/media/DecoderCache.h"

#include <algorithm>

namespace tarvi {

DecoderCache::DecoderCache(int capacity) : capacity_(std::max(1, capacity)) {}

std::uint64_t DecoderCache::newClient() { return nextClient_++; }

std::list<DecoderCache::Entry>::iterator DecoderCache::used(std::uint64_t client, int track,
                                                          const std::filesystem::path& file,
                                                          VideoDecoder::Threading threading,
                                                          VideoDecoder::Deblocking deblocking) {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.client == client && entry.track == track && entry.file == file && entry.threading == threading &&
               entry.deblocking == deblocking;
    });
    if (found == entries_.end()) return found;
    // Relinks the node without copying it, so a hit, even through find(), puts off the decoder's
    // closing.
    entries_.splice(entries_.begin(), entries_, found);
    return entries_.begin();
}

std::shared_ptr<DecodeAhead> DecoderCache::find(std::uint64_t client, int track, const std::filesystem::path& file,
                                                VideoDecoder::Threading threading,
                                                VideoDecoder::Deblocking deblocking) {
    const std::lock_guard guard(lock_);
    const auto found = used(client, track, file, threading, deblocking);
    return found == entries_.end() ? nullptr : found->decoder;
}

std::shared_ptr<DecodeAhead> DecoderCache::acquire(std::uint64_t client, int track, const std::filesystem::path& file,
                                                   VideoDecoder::Threading threading,
                                                   VideoDecoder::Deblocking deblocking) {
    // Declared first so that decoders closed here go after the lock is let go: closing one joins
    // its decoding thread.
    std::list<Entry> closing;
    const std::lock_guard guard(lock_);
    if (const auto found = used(client, track, file, threading, deblocking); found != entries_.end())
        return found->decoder;
    // Room first, so the new decoder never makes one too many. Only the cache holds an idle one.
    auto entry = entries_.end();
    // With capacity 3 and entries A, B, C, where C is in a caller's hands and B is idle, C is
    // passed over, B leaves and the list becomes new, A, C.
    while (static_cast<int>(entries_.size()) >= capacity_ && entry != entries_.begin()) {
        --entry;
        // Copies are handed out only under lock_, so a count of 1 cannot rise here.
        if (entry->decoder.use_count() == 1) {
            const auto leaving = entry++;
            closing.splice(closing.end(), entries_, leaving);
        }
    }
    // Opened under lock_, so other callers wait meanwhile. If opening throws, nothing is added and
    // neither counter moves, but entries already taken out stay out.
    entries_.push_front(
        {client, track, file, threading, deblocking, std::make_shared<DecodeAhead>(file, threading, deblocking)});
    mostOpen_ = std::max(mostOpen_, static_cast<int>(entries_.size()));
    ++timesOpened_;
    return entries_.front().decoder;
}

void DecoderCache::release(std::uint64_t client) {
    std::list<Entry> closing;
    const std::lock_guard guard(lock_);
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        // Taken before the splice, after which entry belongs to closing and no longer leads on
        // through entries_.
        const auto next = std::next(entry);
        if (entry->client == client) closing.splice(closing.end(), entries_, entry);
        entry = next;
    }
}

void DecoderCache::handOver(std::uint64_t from, std::uint64_t to, const Wanted& wanted) {
    // wanted runs with lock_ held, so it must not call back into this cache.
    const std::lock_guard guard(lock_);
    for (Entry& entry : entries_)
        if (entry.client == from && wanted(entry.track, entry.file, *entry.decoder)) entry.client = to;
}

int DecoderCache::openCount() const {
    const std::lock_guard guard(lock_);
    return static_cast<int>(entries_.size());
}

int DecoderCache::mostOpen() const {
    const std::lock_guard guard(lock_);
    return mostOpen_;
}

int DecoderCache::timesOpened() const {
    const std::lock_guard guard(lock_);
    return timesOpened_;
}

}  // namespace tarvi
