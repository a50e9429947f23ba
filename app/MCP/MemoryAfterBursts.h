#pragma once

#include <cstddef>
#include <functional>

#include "app/Editor/Clock.h"

namespace tarvi {

// Hands the memory a burst of connections took back to the system once the burst is over: a flood
// of thousands of connections leaves the heaps holding hundreds of megabytes of freed blocks, which
// the allocator keeps for the process until it is told to give them back. A burst is at least
// `burst` connections; it counts as over once a whole turn of `quiet` seconds passed without one,
// so memory goes back between `quiet` and twice that after the last. One timer on the clock serves
// any number of connections. Main thread only.
class MemoryAfterBursts {
public:
    static constexpr std::size_t burst = 256;
    static constexpr double quiet = 10;

    // `giveBack` is called once after each burst.
    MemoryAfterBursts(Clock& clock, std::function<void()> giveBack) : clock_(clock), giveBack_(std::move(giveBack)) {}

    // A connection came.
    void noteConnection();

private:
    // Gives back after a burst when the last turn was quiet, and looks again a turn later otherwise.
    void check();

    Clock& clock_;
    std::function<void()> giveBack_;
    std::size_t connections_ = 0;
    // Whether a connection came since the timer was last set.
    bool heard_ = false;
    Clock::Timer check_;
};

}  // namespace tarvi
