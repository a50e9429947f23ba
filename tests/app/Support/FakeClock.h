#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <thread>
#include <utility>

#include "platform/system/Clock.h"

namespace tarvi {

// A clock for tests: time stands still until advance() moves it, which fires every timer that
// falls due on the way, in time order (timers due at the same moment in the order they were set),
// each with now() at its own due time, including timers set by the actions it fires.
class FakeClock final : public Clock {
public:
    explicit FakeClock(double start = 0) : now_(start) {}

    // Readable from any thread, as players' workers read it; advanced on the test's.
    double now() const override;

    // Called before each reading of the clock by a thread other than the one that made it, so
    // that a test can hold a worker at its next reading, or see how far it has got. Set before
    // another thread reads the clock.
    void onOtherThreadsReading(std::function<void()> hook) { otherThreadsReading_ = std::move(hook); }

    void advance(double seconds);
    // Advances in equal steps, so that a test can look between them.
    void advance(double seconds, int steps);
    // Timers set and not yet fired (cancelled ones included until their time passes).
    std::size_t scheduled() const { return timers_.size(); }

private:
    void schedule(double seconds, std::function<void()> fire) override;

    std::atomic<double> now_;
    const std::thread::id owner_ = std::this_thread::get_id();
    std::function<void()> otherThreadsReading_;
    std::uint64_t sequence_ = 0;
    std::map<std::pair<double, std::uint64_t>, std::function<void()>> timers_;
};

}  // namespace tarvi
