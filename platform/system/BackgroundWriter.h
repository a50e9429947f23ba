#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace tarvi {

// One thread that writes what its owner has pending. The owner keeps the pending values under its
// own lock and calls wake() after each change; the thread then calls `write`, which takes
// everything pending at that moment and writes it. Wakes that come while a write runs lead to one
// more write, so changes coalesce and are written in order.
//
// wake() and flush() may be called from any thread; `write` runs on the writer thread only.
class BackgroundWriter {
public:
    explicit BackgroundWriter(std::function<void()> write);
    // Finishes the writes asked for, then ends the thread.
    ~BackgroundWriter();

    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void wake();
    // Blocks until every write asked for before the call has ended.
    void flush();

private:
    void loop(std::stop_token stop);

    std::function<void()> write_;
    std::mutex lock_;  // guards asked_ and writing_
    std::condition_variable_any wake_;
    std::condition_variable done_;
    bool asked_ = false;
    bool writing_ = false;
    std::jthread thread_;  // last: starts after the fields above exist, stops before they go
};

}  // namespace tarvi
