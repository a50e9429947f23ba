#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/Editor/QtClock.h"
#include "app/Support/PrivateSound.h"
#include "app/Support/WaitFor.h"
#include "platform/sound/PulseSoundOutput.h"
#include "support/Tones.h"

namespace tarvi {
namespace {

// The preview's sound output alone on a desktop's server, nothing else playing or recording: the
// sink then plays with the latency the output's stream asks for (about 55 ms of its 0.15 s), where
// a client asking for less (a recording of the sink) would shorten it to a few milliseconds.
class PrivateDesktopSoundOutput : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("TARVI_PRIVATE_SOUND_DESKTOP") == nullptr)
            GTEST_SKIP() << "needs tests/support/private-sound --desktop";
    }
};

// Sound handed to the device is heard its latency later: the time heard never runs ahead of the
// wall clock from the start of play, whether play wakes the sleeping device or finds it still
// awake from the play before. Counted heard as the device takes it, the sound would lead the wall
// clock by the device's latency, and the picture paced by it the sound.
TEST_F(PrivateDesktopSoundOutput, TheTimeHeardWaitsOutTheDevicesLatency) {
    QtClock clock;
    PulseSoundOutput output(clock, "Test");
    ASSERT_TRUE(waitFor([&] { return output.streaming(); }, 10000));
    const std::vector<float> tone = twoTones(1.5, 440, 440);
    for (int play = 0; play < 4; ++play) {
        SCOPED_TRACE("play " + std::to_string(play));
        if (play % 2 == 0) {
            ASSERT_TRUE(waitFor(sinkSleeps, 10000)) << "the sink never went to sleep";
        }
        const double startedAt = clock.now();
        output.start();
        std::size_t handed = 0;
        double mostAhead = -1;
        ASSERT_TRUE(waitFor([&] {
            handed += output.write(std::span<const float>(tone).subspan(std::min(handed, tone.size())));
            const double played = output.played();
            mostAhead = std::max(mostAhead, played - (clock.now() - startedAt));
            return played >= 1.0;
        }, 10000));
        output.stop();
        // Give or take what the server's reports, timed by the time of day, and the steady clock
        // here may differ by over a second.
        EXPECT_LT(mostAhead, 0.01) << "the time heard ran ahead of the wall clock";
    }
}

}  // namespace
}  // namespace tarvi
