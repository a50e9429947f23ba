#pragma once

// What a sound device played (the private server's null sink as SoundRecorder records it, or the
// slow device PipeDevice plays), read against the pictures the viewer painted.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "app/Support/SoundRecorder.h"
#include "bench/support/Watching.h"

namespace tarvi::bench {

inline constexpr int kRate = 48000;
inline constexpr int kChannels = 2;

// The frames of a recording where a beep begins: the left side passing a fifth of the beep's
// level after a tenth of a second below it.
std::vector<std::size_t> beepStarts(std::span<const float> samples);

// For one play of the beeping footage from `place` at `rate` times normal speed: how far each
// second's picture painted (from watching.painted[seen] on), the one at `place` too where the play
// starts on a whole second, lies from the nearest beep the device played (from its frame
// `heardFrom` on; `playedAt` tells when it played a frame, on the steady clock), in
// milliseconds (positive: the sound late), for the pictures that have a beep within
// half a second of the rate; and how far two seconds' pictures were painted off the rate's
// spacing, at worst, in seconds.
struct BeepsBesidePictures {
    std::vector<double> offsetsMs;
    double worstGap = 0;
};
BeepsBesidePictures beepsBesidePictures(const Watching& watching, std::span<const float> played,
                                        const std::function<double(std::size_t)>& playedAt, std::size_t seen,
                                        std::size_t heardFrom, double place, int rate);
// The same for a device that tells what it played and when (SoundRecorder, PipeDevice).
template <typename Device>
BeepsBesidePictures beepsBesidePictures(const Watching& watching, const Device& device, std::size_t seen,
                                        std::size_t heardFrom, double place, int rate) {
    const std::vector<float> played = device.samples();
    return beepsBesidePictures(
        watching, played, [&](std::size_t frame) { return device.playedAt(frame); }, seen, heardFrom, place, rate);
}

// When the device first played sound from its frame `from` on, on the steady clock; none when it
// played none.
template <typename Device>
std::optional<double> firstHeardAt(const Device& device, std::size_t from) {
    const std::vector<float> played = device.samples();
    const HeardStretch heard = heardStretch(std::span<const float>(played).subspan(from * kChannels));
    if (heard.first < 0) return std::nullopt;
    return device.playedAt(from + static_cast<std::size_t>(heard.first * kRate));
}

// The beeps' offsets from their pictures (in ms, positive: the sound late) as counters: beeps (how
// many), and when there are any, earliestMs, latestMs, medianMs and over45 (further than 45 ms
// either way).
void reportBeeps(benchmark::State& state, const std::vector<double>& offsets);

}  // namespace tarvi::bench
