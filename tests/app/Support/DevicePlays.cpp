/*
 * Plays sound through an output onto the pipe device and measures what the device played against
 * the time the output said was heard. A MarkedRun hands on sound with numbered beeps and collects
 * readings of the steady clock and the time heard; beepsPlayed then finds the beeps in the
 * device's samples, asks the readings what time was heard at that moment and keeps the difference.
 * The samples are read after playOut, since the device still holds sound when the output stops.
 */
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
#include "platform/sound/PulseSoundOutput.h"
#include "platform/sound/SoundOutput.h"
#include "support/ScopedEnvironment.h"
#include "support/Tones.h"

namespace tarvi {

bool playOut(const PipeDevice& device) {
    const std::size_t stoppedAt = device.frames();
    return waitFor([&] {
        // The device's frame count goes on after a stop, so the frames since then tell how long it
        // has played: with a latency of 0.2 s it must play more than 0.3 s.
        const double played = static_cast<double>(device.frames() - stoppedAt) / SoundOutput::kRate;
        return played > device.latency() + 0.1;
    }, 10000);
}

std::unique_ptr<PulseSoundOutput> outputOnPipe(const Clock& clock) {
    const ScopedEnvironment onPipe("PULSE_SINK", PipeDevice::kSink);
    auto output = std::make_unique<PulseSoundOutput>(clock, "Test");
    EXPECT_TRUE(waitFor([&] { return output->streaming(); }, 10000)) << "the server never took the stream";
    return output;
}

void MarkedRun::playOn() {
    // write() returns samples over all channels, so the count is divided into frames. Only what
    // was taken counts, and the next turn starts at the first frame not taken.
    handed_ += output_.write(markedSound(handed_, SoundOutput::kRate / 10)) / SoundOutput::kChannels;
    readings_.push_back({steadyNow(), output_.played()});
}

bool MarkedRun::playOnUntil(double until) {
    return waitFor([&] {
        playOn();
        return readings_.back().at >= until;
    }, 10000);
}

bool MarkedRun::playOnUntilHeard(double heard) {
    return waitFor([&] {
        playOn();
        return readings_.back().heard >= heard;
    }, 10000);
}

BeepsHeard playMarked(SoundOutput& output, const PipeDevice& device, double seconds) {
    // Taken before the start, so beeps the device played earlier are left out.
    const double from = device.playedAt(device.frames());
    MarkedRun run(output);
    output.start();
    EXPECT_TRUE(run.playOnUntilHeard(seconds)) << "the time heard never reached " << seconds << " s";
    output.stop();
    EXPECT_TRUE(playOut(device)) << "the device stopped playing";
    return beepsPlayed(device, run.readings(), from, run.readings().back().at);
}

template <typename Device>
BeepsHeard beepsPlayed(const Device& device, const std::vector<Reading>& readings, double from, double until) {
    const std::vector<float> played = device.samples();
    BeepsHeard heard;
    for (const Beep& beep : beepsIn(played)) {
        const double playedAt = device.playedAt(beep.frame);
        if (playedAt < from || playedAt > until) continue;
        const std::optional<double> time = heardAt(readings, playedAt);
        if (!time) {
            ADD_FAILURE() << "a beep the readings cannot place, played at " << playedAt;
            continue;
        }
        const double beepAt = nearestBeep(beep, *time);
        heard.numbers.push_back(std::lround(beepAt / kBeepEvery));
        // Positive when the time heard runs ahead: 2.03 against a beep at 2.00 gives 0.03, inside
        // the 0.045 allowed.
        heard.offsets.push_back(*time - beepAt);
    }
    return heard;
}

// The template's body is in this file, so each device type used elsewhere needs its line here to
// link.
template BeepsHeard beepsPlayed(const PipeDevice&, const std::vector<Reading>&, double, double);
template BeepsHeard beepsPlayed(const SoundRecorder&, const std::vector<Reading>&, double, double);

void expectBeepsInSync(const BeepsHeard& heard) {
    for (std::size_t beep = 0; beep < heard.numbers.size(); ++beep)
        EXPECT_NEAR(heard.offsets[beep], 0, 0.045) << "beep " << heard.numbers[beep] << " out of sync";
}

void expectEveryBeepInSync(const BeepsHeard& heard, long beeps) {
    expectBeepsInSync(heard);
    std::vector<long> all(static_cast<std::size_t>(beeps));
    // For three beeps this is 0, 1, 2, so a missing, repeated or extra beep fails, as does a wrong
    // order.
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
