#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvi {

// A fixed set of worker threads running submitted jobs in submission order. Thread-safe; the
// destructor lets the queued jobs finish, then joins the workers.
class ThreadPool {
public:
    // threads < 1 takes the number of processors the process may use.
    explicit ThreadPool(int threads = 0);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    int size() const { return static_cast<int>(workers_.size()); }

    // Runs the job on a worker; the future gives its result or rethrows its exception.
    template <typename Job>
    auto submit(Job job) -> std::future<decltype(job())> {
        using Result = decltype(job());
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        auto future = task->get_future();
        enqueue([task] { (*task)(); });
        return future;
    }

private:
    void enqueue(std::function<void()> job);
    void work(std::stop_token stop);

    std::mutex lock_;
    std::condition_variable_any ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::jthread> workers_;
};

}  // namespace tarvi
