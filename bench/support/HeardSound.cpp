/*
 * Finds where beeps begin in recorded samples, turns those frames into steady clock times and
 * pairs them with the times at which whole-second pictures were painted. The offsets that result
 * are then summed up as benchmark counters.
 */
#include "bench/support/HeardSound.h"

#include <algorithm>
#include <cmath>

#include "bench/support/Percentile.h"

namespace tarvi::bench {

std::vector<std::size_t> beepStarts(std::span<const float> samples) {
    constexpr std::size_t kQuiet = kRate / 10;
    std::vector<std::size_t> starts;
    // Starts as if silence came before, so a beep at frame 0 counts.
    std::size_t quiet = kQuiet;
    for (std::size_t frame = 0; frame < samples.size() / kChannels; ++frame) {
        if (std::abs(samples[frame * kChannels]) <= 0.1f) {
            ++quiet;
            continue;
        }
        if (quiet >= kQuiet) starts.push_back(frame);
        // A beep's own wave passes near zero many times, but for far fewer than the 4,800 quiet
        // frames (a tenth of a second) that a new start needs.
        quiet = 0;
    }
    return starts;
}

BeepsBesidePictures beepsBesidePictures(const Watching& watching, std::span<const float> played,
                                        const std::function<double(std::size_t)>& playedAt, std::size_t seen,
                                        std::size_t heardFrom, double place, int rate) {
    // The steady clock's reading when the watch began.
    const double watchStarted = steadyNow() - secondsSince(watching.watch);
    std::vector<double> heard;
    for (const std::size_t start : beepStarts(played.subspan(std::min(played.size(), heardFrom * kChannels))))
        heard.push_back(playedAt(heardFrom + start));
    BeepsBesidePictures beeps;
    std::optional<double> lastSecondAt;
    for (std::size_t i = seen; i < watching.painted.size(); ++i) {
        const Watching::Painted& paint = watching.painted[i];
        const double second = std::round(paint.frame);
        // Keeps only the picture that begins a whole second. With a kFrame of 1/30, 3.02 counts
        // for second 3; 3.04 is too late, and 2.98 rounds to 3 but lies before it.
        if (paint.frame < second - 1e-6 || paint.frame >= second + kFrame - 1e-6 || second < place) continue;
        const double paintedAt = watchStarted + paint.at;
        // At rate 2 the seconds are due 0.5 s apart, so two painted 0.56 s apart give a gap of
        // 0.06. This comes before the beep is looked up, so pictures without a beep count too.
        if (lastSecondAt) beeps.worstGap = std::max(beeps.worstGap, std::abs(paintedAt - *lastSecondAt - 1.0 / rate));
        lastSecondAt = paintedAt;
        const auto nearest = std::min_element(heard.begin(), heard.end(), [&](double a, double b) {
            return std::abs(a - paintedAt) < std::abs(b - paintedAt);
        });
        // Beeps come 1/rate apart, so one further off than half of that belongs to another
        // picture: at rate 2 the limit is 0.25 s.
        if (nearest == heard.end() || std::abs(*nearest - paintedAt) > 0.5 / rate) continue;
        beeps.offsetsMs.push_back((*nearest - paintedAt) * 1000);
    }
    return beeps;
}

void reportBeeps(benchmark::State& state, const std::vector<double>& offsets) {
    state.counters["beeps"] = static_cast<double>(offsets.size());
    if (offsets.empty()) return;
    const auto [earliest, latest] = std::minmax_element(offsets.begin(), offsets.end());
    state.counters["earliestMs"] = *earliest;
    state.counters["latestMs"] = *latest;
    state.counters["medianMs"] = percentile(offsets, 0.5);
    state.counters["over45"] = static_cast<double>(
        std::count_if(offsets.begin(), offsets.end(), [](double offset) { return std::abs(offset) > 45; }));
}

}  // namespace tarvi::bench
