#pragma once

#include <cstddef>
#include <optional>

namespace tarvi {

// Tells when the memory a burst of connections took should go back to the system: a flood of
// thousands of connections leaves the heaps holding hundreds of megabytes of freed blocks, which
// the allocator keeps for the process until it is told to give them back. A burst is at least
// `burst` connections, none `quiet` seconds after the one before; it is over once `quiet` seconds
// pass without one. A plain value driven by the times it is given, so that any thread's loop can
// keep it; not thread-safe.
class MemoryAfterBursts {
public:
    static constexpr std::size_t burst = 256;
    static constexpr double quiet = 10;

    // A connection came at `now` (seconds on a steady clock).
    void noteConnection(double now);
    // When overAt should be asked next; nothing while no burst is under way.
    std::optional<double> due() const;
    // Whether a burst ended by `now`; once true, the next burst starts afresh.
    bool overAt(double now);

private:
    std::size_t connections_ = 0;
    double last_ = 0;
};

}  // namespace tarvi
