#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/system/Cancelled.h"
#include "platform/system/ThreadPool.h"

namespace tarvi {

// Frames first … end − 1 made in parallel on the pool by the jobs `prepare` gives and handed to
// `deliver` in order, on the calling thread. `prepare` is asked in frame order on a thread of its
// own, as it reads the frames' sources and may wait on their decoders: the deliverer, coming back
// for the next frame, finds it made instead of waiting for a decoder. Up to `ahead` frames are
// held at once, being read, made or handed on, and no more: each holds a picture and its sources.
// Throws Cancelled when stopped, or the first failure of a frame once the frames before it are
// handed on; either only after every job has ended, as the jobs refer to the caller's state.
template <typename Made>
void inOrder(ThreadPool& pool, std::int64_t first, std::int64_t end, std::size_t ahead,
             const std::function<std::function<Made()>(std::int64_t)>& prepare,
             const std::function<void(std::int64_t, Made&&)>& deliver, std::stop_token stop) {
    ahead = std::max<std::size_t>(ahead, 1);
    // Shared by the two threads, under `lock`: the frames made or being made after the one handed
    // on, and how many frames are held, from the start of their reading to the end of their
    // handing on.
    std::mutex lock;
    std::condition_variable_any changed;
    std::deque<std::future<Made>> made;
    std::size_t held = 0;
    std::jthread sampler([&](std::stop_token quit) {
        for (std::int64_t k = first; k < end; ++k) {
            {
                std::unique_lock guard(lock);
                if (!changed.wait(guard, quit, [&] { return held < ahead; })) return;
                ++held;
            }
            std::future<Made> frame;
            bool failed = false;
            try {
                frame = pool.submit(prepare(k));
            } catch (...) {
                // Handed on in its place, after the frames before it.
                std::promise<Made> failure;
                failure.set_exception(std::current_exception());
                frame = failure.get_future();
                failed = true;
            }
            std::lock_guard guard(lock);
            made.push_back(std::move(frame));
            changed.notify_all();
            if (failed) return;
        }
    });
    try {
        for (std::int64_t k = first; k < end; ++k) {
            if (stop.stop_requested()) throw Cancelled();
            std::future<Made> frame;
            {
                // The sampler always brings frame k or a failure before it: it stops early only
                // when told to here, or after a failure.
                std::unique_lock guard(lock);
                changed.wait(guard, [&] { return !made.empty(); });
                frame = std::move(made.front());
                made.pop_front();
            }
            deliver(k, frame.get());
            std::lock_guard guard(lock);
            --held;
            changed.notify_all();
        }
    } catch (...) {
        sampler.request_stop();
        sampler.join();
        for (auto& frame : made) frame.wait();
        throw;
    }
}

}  // namespace tarvi
