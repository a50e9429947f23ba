#pragma once

#include <optional>

namespace tarvi {

// The time heard from a sound device, reckoned on the wall clock: the seconds since the first
// sample was handed on, less the device's delay, eased toward the device's own count of what it
// played. That count moves in steps, may stand still for a while after the device starts, and
// the delay a device reports when it starts means little, so the clock starts from a guess and
// learns the delay from the count as it moves, running a little fast or slow meanwhile. It never
// goes back, and it goes on at the wall clock's pace when the device stalls, so that pictures
// timed by it never freeze. Not thread-safe: one thread reads it.
class SoundClock {
public:
    // The delay assumed until the device's count tells: from a sample handed on to its being heard.
    static constexpr double kFirstDelay = 0.03;
    // How much faster or slower than the wall clock the clock may run while it eases toward the
    // device's count: a fifth, so that a device whose delay is a sixth of a second more than the
    // guess is caught up with within the first second of play.
    static constexpr double kEasing = 0.2;

    // `handedOn`: the wall time at which the first sample was handed on to the device.
    explicit SoundClock(double handedOn);

    // The device's count of seconds played, first seen at wall time `at`. A count that has not
    // moved since the start tells nothing and is passed over.
    void counted(double played, double at);
    // Seconds heard at wall time `now`.
    double heard(double now);

private:
    double handedOn_;
    double delay_ = kFirstDelay;
    // The device's count when it last moved, and the wall time it was first seen at.
    std::optional<double> count_;
    double countAt_ = 0;
    double lastAsked_;
    double heard_ = 0;
};

}  // namespace tarvi
