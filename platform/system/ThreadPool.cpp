#include "platform/system/ThreadPool.h"

#include "platform/system/Processors.h"

namespace tarvi {

ThreadPool::ThreadPool(int threads) {
    if (threads < 1) threads = Processors::usable();
    workers_.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this](std::stop_token stop) { work(stop); });
}

ThreadPool::~ThreadPool() {
    {
        // Under the lock: a worker between testing its wait condition and sleeping would otherwise
        // miss both the stop and the wake-up, and the join below would wait for it for ever.
        std::lock_guard guard(lock_);
        for (auto& worker : workers_) worker.request_stop();
    }
    ready_.notify_all();
    workers_.clear();  // joins
}

void ThreadPool::enqueue(std::function<void()> job) {
    {
        std::lock_guard guard(lock_);
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void ThreadPool::work(std::stop_token stop) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock guard(lock_);
            ready_.wait(guard, [&] { return !jobs_.empty() || stop.stop_requested(); });
            if (jobs_.empty()) return;  // stopping with nothing left to do
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace tarvi
