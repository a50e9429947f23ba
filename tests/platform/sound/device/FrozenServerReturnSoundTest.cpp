#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/Editor/QtClock.h"
#include "app/Support/DevicePlays.h"
#include "app/Support/MarkedSound.h"
#include "app/Support/PipeDevice.h"
#include "app/Support/PrivateSound.h"
#include "platform/sound/PulseSoundOutput.h"

namespace tarvi {
namespace {

// When the time heard first reached `seconds` into the run: when its picture was first shown.
std::optional<double> reachedAt(const std::vector<Reading>& readings, double seconds) {
    const auto reached = std::find_if(readings.begin(), readings.end(),
                                      [&](const Reading& reading) { return reading.heard >= seconds - 1e-6; });
    if (reached == readings.end()) return std::nullopt;
    return reached->at;
}

// A server frozen (it answers nothing) in a play on a device with a long latency, and going on,
// many times in one play: after each return the device's first beeps come out as their pictures
// are first shown, the time heard reaching them then, never a latency after: the sound of
// pictures shown while the server was frozen is not heard after the return. What comes out
// sooner than the device's latency after the return was in the server before it went on: the
// frozen stream's, which the server plays as it goes on, before it can hear the output again.
TEST_F(PrivateSound, ADeviceWithALongLatencyHearsEachBeepWithItsPictureAfterAFrozenServerGoesOn) {
    constexpr int kReturns = 20;
    constexpr long kBeepsAfterEach = 5;
    constexpr double kFrozen = 1;
    PipeDevice device(64 * 1024);
    ASSERT_TRUE(device.playing());
    QtClock clock;
    const std::unique_ptr<PulseSoundOutput> output = outputOnPipe(clock);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(playOut(device));

    const std::size_t playedFrom = device.frames();
    MarkedRun run(*output);
    const std::vector<Reading>& readings = run.readings();
    const auto playOn = [&] { run.playOn(); };
    testing::internal::CaptureStderr();
    output->start();
    ASSERT_TRUE(run.playOnUntilHeard(1));
    // When the server went on after each freeze.
    std::vector<double> returns;
    for (int freeze = 0; freeze < kReturns; ++freeze) {
        ASSERT_TRUE(soundServer("--freeze", playOn));
        // Thawed whatever comes, so that no later test finds the server frozen.
        const bool playedOn = run.playOnUntil(steadyNow() + kFrozen);
        const double thawing = steadyNow();
        ASSERT_TRUE(soundServer("--thaw", playOn));
        ASSERT_TRUE(playedOn);
        returns.push_back(thawing);
        // The return's five beeps come out a device's latency after the sound reaches it.
        ASSERT_TRUE(run.playOnUntil(thawing + device.latency() + kBeepEvery * (kBeepsAfterEach + 1)));
    }
    output->stop();
    ASSERT_TRUE(playOut(device));
    testing::internal::GetCapturedStderr();

    const std::vector<float> played = device.samples();
    const std::vector<Beep> beeps =
        beepsIn(std::span<const float>(played).subspan(playedFrom * SoundOutput::kChannels));
    for (std::size_t back = 0; back < returns.size(); ++back) {
        SCOPED_TRACE("return " + std::to_string(back + 1));
        const double until = back + 1 < returns.size() ? returns[back + 1] : readings.back().at;
        long timed = 0;
        for (const Beep& beep : beeps) {
            const double playedAt = device.playedAt(playedFrom + beep.frame);
            if (playedAt < returns[back] + device.latency() || playedAt > until || timed == kBeepsAfterEach)
                continue;
            ++timed;
            const std::optional<double> time = heardAt(readings, playedAt);
            ASSERT_TRUE(time) << "no reading beside a beep";
            const double beepAt = nearestBeep(beep, *time);
            const std::optional<double> shownAt = reachedAt(readings, beepAt);
            ASSERT_TRUE(shownAt) << "a beep of " << beepAt << " s heard before its time";
            EXPECT_NEAR(playedAt - *shownAt, 0, 0.045)
                << "the beep of " << beepAt << " s heard " << playedAt - returns[back] << " s after the return";
        }
        EXPECT_EQ(timed, kBeepsAfterEach) << "beeps missing after the return";
    }
}

}  // namespace
}  // namespace tarvi
