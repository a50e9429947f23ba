/*
 * Makes the marked sound from absolute frame numbers, finds its beeps again in a recording, and
 * places them in the run. A beep's pitch fixes its time only within a cycle of eight, so
 * nearestBeep() needs a rough time to choose the cycle. The functions over readings work on the
 * times an output reported, to be set against what was recorded.
 */
#include "app/Support/MarkedSound.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "support/Tones.h"

namespace tarvi {

namespace {

constexpr int kMarkedRate = 48000;
constexpr int kMarkedChannels = 2;

}  // namespace

std::vector<float> markedSound(std::uint64_t from, std::size_t frames) {
    std::vector<float> samples;
    samples.reserve(frames * kMarkedChannels);
    for (std::uint64_t frame = from; frame < from + frames; ++frame) {
        // Taken from the run's start, not the call's, so that pieces made one after another join
        // without a jump in phase.
        const double at = static_cast<double>(frame) / kMarkedRate;
        const double beep = std::floor(at / kBeepEvery);
        const double pitch = kBeepPitches[static_cast<std::size_t>(beep) % kBeepPitches.size()];
        // At 0.41 s the beep number is 2, so the pitch is 1100 Hz, and 0.01 s into it the beep
        // sounds; at 0.5 s it is 0.1 s in and silent.
        const bool beeping = at - beep * kBeepEvery < kBeepLength;
        samples.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * at)));
        samples.push_back(beeping ? static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * pitch * at)) : 0.0f);
    }
    return samples;
}

std::vector<Beep> beepsIn(std::span<const float> recorded) {
    const std::size_t frames = recorded.size() / kMarkedChannels;
    // Four fifths of a beep, 1152 of its 1440 frames, so the stretch measured stays inside the
    // beep even when its start is noticed a little late.
    const std::size_t pitchFrames = static_cast<std::size_t>(kBeepLength * kMarkedRate) * 4 / 5;
    std::vector<Beep> beeps;
    std::size_t quiet = 0;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        if (std::abs(recorded[frame * kMarkedChannels + 1]) <= 0.1f) {
            ++quiet;
            continue;
        }
        // The quiet needed is 2400 frames, far longer than the dips where a tone crosses zero, so
        // one beep is not counted twice. A beep cut off by the recording's end before 1152 frames
        // is left out.
        if (quiet >= kMarkedRate / 20 && frame + pitchFrames <= frames) {
            const std::span<const float> beep =
                recorded.subspan(frame * kMarkedChannels, pitchFrames * kMarkedChannels);
            const auto loudest = std::max_element(kBeepPitches.begin(), kBeepPitches.end(), [&](double a, double b) {
                return toneLevel(beep, 1, a) < toneLevel(beep, 1, b);
            });
            beeps.push_back({frame, static_cast<std::size_t>(loudest - kBeepPitches.begin())});
        }
        quiet = 0;
    }
    return beeps;
}

double nearestBeep(const Beep& beep, double seconds) {
    const double cycle = kBeepEvery * static_cast<double>(kBeepPitches.size());
    const double first = static_cast<double>(beep.pitch) * kBeepEvery;
    // For pitch 2 and 3.5 s: first is 0.4 and the cycle 1.6, 3.1 / 1.6 rounds to 2, and the beep
    // lies at 3.6 s.
    return first + cycle * std::round((seconds - first) / cycle);
}

std::optional<double> heardAt(const std::vector<Reading>& readings, double at) {
    const auto after = std::lower_bound(readings.begin(), readings.end(), at,
                                        [](const Reading& reading, double at) { return reading.at < at; });
    // The readings must be in order of `at`. A time at or before the first reading, or after the
    // last, has no pair around it.
    if (after == readings.begin() || after == readings.end()) return std::nullopt;
    const Reading& before = *std::prev(after);
    if (after->at - before.at > 0.05) return std::nullopt;
    return before.heard + (after->heard - before.heard) * (at - before.at) / (after->at - before.at);
}

double longestStand(const std::vector<Reading>& readings, double from, double until) {
    double longest = 0;
    std::optional<Reading> first;
    for (const Reading& reading : readings) {
        if (reading.at < from || reading.at > until) continue;
        // A changed value starts a new stand, measured from its own first reading.
        if (!first || reading.heard != first->heard) first = reading;
        longest = std::max(longest, reading.at - first->at);
    }
    return longest;
}

}  // namespace tarvi
