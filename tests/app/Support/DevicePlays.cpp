#include "app/Support/DevicePlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <span>

#include "app/Support/MarkedSound.h"
#include "app/Support/PipeDevice.h"
#include "app/Support/WaitFor.h"
#include "platform/sound/SoundOutput.h"
#include "support/Tones.h"

namespace tarvi {

bool playOut(const PipeDevice& device) {
    const std::size_t stoppedAt = device.frames();
    return waitFor([&] {
        const double played = static_cast<double>(device.frames() - stoppedAt) / SoundOutput::kRate;
        return played > device.latency() + 0.1;
    }, 10000);
}

BeepsHeard playMarked(SoundOutput& output, const PipeDevice& device, double seconds) {
    const std::size_t playedFrom = device.frames();
    std::uint64_t handed = 0;
    std::vector<Reading> readings;
    output.start();
    EXPECT_TRUE(waitFor([&] {
        handed += output.write(markedSound(handed, SoundOutput::kRate / 10)) / SoundOutput::kChannels;
        readings.push_back({steadyNow(), output.played()});
        return readings.back().heard >= seconds;
    }, 10000)) << "the time heard never reached " << seconds << " s";
    output.stop();
    EXPECT_TRUE(playOut(device)) << "the device stopped playing";

    const std::vector<float> played = device.samples();
    BeepsHeard heard;
    for (const Beep& beep : beepsIn(std::span<const float>(played).subspan(playedFrom * SoundOutput::kChannels))) {
        const double playedAt = device.playedAt(playedFrom + beep.frame);
        if (playedAt > readings.back().at) continue;
        const std::optional<double> time = heardAt(readings, playedAt);
        if (!time) {
            ADD_FAILURE() << "a beep played before the play";
            continue;
        }
        const double beepAt = nearestBeep(beep, *time);
        heard.numbers.push_back(std::lround(beepAt / kBeepEvery));
        heard.offsets.push_back(*time - beepAt);
    }
    return heard;
}

void expectEveryBeepInSync(const BeepsHeard& heard, long beeps) {
    for (std::size_t beep = 0; beep < heard.numbers.size(); ++beep)
        EXPECT_NEAR(heard.offsets[beep], 0, 0.045) << "beep " << heard.numbers[beep] << " out of sync";
    std::vector<long> all(static_cast<std::size_t>(beeps));
    std::iota(all.begin(), all.end(), 0L);
    EXPECT_EQ(heard.numbers, all) << "beeps missing";
}

HeardStretch playTone(SoundOutput& output, const PipeDevice& device) {
    const std::size_t toneFrom = device.frames();
    const std::vector<float> tone = twoTones(1, 440, 440);
    std::size_t handed = 0;
    output.start();
    EXPECT_TRUE(waitFor([&] {
        handed += output.write(std::span<const float>(tone).subspan(handed));
        if (handed == tone.size()) output.finish();
        return output.played() >= 1;
    }, 10000)) << "the tone was never all heard";
    output.stop();
    EXPECT_TRUE(playOut(device)) << "the device stopped playing";
    const std::vector<float> played = device.samples();
    return heardStretch(std::span<const float>(played).subspan(toneFrom * SoundOutput::kChannels));
}

}  // namespace tarvi
