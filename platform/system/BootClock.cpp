#include "platform/system/BootClock.h"

#include <time.h>

#include <chrono>

namespace tarvi::BootClock {

double now() {
    timespec time{};
    if (clock_gettime(CLOCK_BOOTTIME, &time) == 0)
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    // Only a kernel older than 2.6.39 lacks it; the steady clock is the next best.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace tarvi::BootClock
