#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "app/Editor/Player/SoundClock.h"

namespace tarvi {
namespace {

constexpr double kHandedOn = 100;  // the wall time the first sample was handed on
constexpr double kStep = 0.005;    // how often the device's count is read

// A device's count of what it played, by seconds since the first sample was handed on; counts
// that stand still or move in steps are given as such.
using Device = std::function<double(double)>;

// A device that plays from `delay` after the first sample was handed on, its count moving every
// `every` seconds (in steps, as a sound server reports) and standing at 0 for `stillFor`.
Device playing(double delay, double every = kStep, double stillFor = 0) {
    return [=](double since) {
        if (since < stillFor) return 0.0;
        const double stepped = std::floor(since / every) * every;
        return std::max(0.0, stepped - delay);
    };
}

// Reads the device every step from the hand-on to `until` seconds after it, asking the clock
// each time; answers what the clock said at each step.
std::vector<double> run(SoundClock& clock, const Device& device, double until) {
    std::vector<double> heard;
    const auto steps = static_cast<int>(std::lround(until / kStep));
    for (int step = 0; step <= steps; ++step) {
        const double since = step * kStep;
        clock.counted(device(since), kHandedOn + since);
        heard.push_back(clock.heard(kHandedOn + since));
    }
    return heard;
}

double at(const std::vector<double>& heard, double since) {
    return heard.at(static_cast<std::size_t>(std::lround(since / kStep)));
}

// Over every step the clock goes on, never back, and no faster or slower than the easing lets it.
void expectSteadyPace(const std::vector<double>& heard) {
    for (std::size_t step = 1; step < heard.size(); ++step) {
        const double pace = (heard[step] - heard[step - 1]) / kStep;
        if (heard[step - 1] == 0) continue;  // not started yet
        ASSERT_GE(pace, 1 - SoundClock::kEasing - 1e-6) << "at step " << step;
        ASSERT_LE(pace, 1 + SoundClock::kEasing + 1e-6) << "at step " << step;
    }
}

TEST(SoundClock, RunsOnTheWallClockFromTheFirstSampleLessTheDelayBeforeTheDeviceCounts) {
    // A device whose count stands still for its first 0.16 s, as one that has just started.
    SoundClock clock(kHandedOn);
    const auto heard = run(clock, playing(SoundClock::kFirstDelay, kStep, 0.16), 0.15);
    EXPECT_EQ(at(heard, 0), 0);
    EXPECT_EQ(at(heard, 0.02), 0);
    EXPECT_NEAR(at(heard, 0.1), 0.1 - SoundClock::kFirstDelay, 1e-9);
    EXPECT_NEAR(at(heard, 0.15), 0.15 - SoundClock::kFirstDelay, 1e-9);
}

// Whatever the device's delay, the clock comes to what the device played within a second and a
// half, at a steady pace and never going back; a count that moves in steps of a tenth of a
// second is followed through them, not step by step.
TEST(SoundClock, EasesTowardTheDevicesCount) {
    struct Case {
        double delay;
        double every;
        double stillFor;
    };
    for (const Case& c : {Case{0.13, kStep, 0}, Case{0.13, 0.1, 0.16}, Case{0.0, kStep, 0},
                          Case{0.0, 0.05, 0.1}, Case{0.2, 0.02, 0.16}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << ", moving every " << c.every);
        SoundClock clock(kHandedOn);
        const Device device = playing(c.delay, c.every, c.stillFor);
        const auto heard = run(clock, device, 4);
        expectSteadyPace(heard);
        for (const double since : {1.5, 2.0, 3.0, 4.0})
            EXPECT_NEAR(at(heard, since), since - c.delay, c.every + 0.002) << "at " << since << " s";
    }
}

// A device that stops playing (a stalled sound server) leaves the clock going on, so that the
// pictures timed by it go on too; when the device plays again from where it stopped, the clock
// eases back to it without going back.
TEST(SoundClock, GoesOnThroughAStallAndNeverBack) {
    SoundClock clock(kHandedOn);
    const Device stalling = [](double since) {
        const double played = since - SoundClock::kFirstDelay;
        if (since < 1) return played;
        if (since < 1.5) return 1 - SoundClock::kFirstDelay;
        return played - 0.5;
    };
    const auto heard = run(clock, stalling, 8);
    expectSteadyPace(heard);
    EXPECT_NEAR(at(heard, 1.4), 1.4 - SoundClock::kFirstDelay, 1e-6);
    EXPECT_NEAR(at(heard, 8), stalling(8), 0.002);
}

}  // namespace
}  // namespace tarvi
