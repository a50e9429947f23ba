#include "core/Render/PlacedShot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/Format/Ease.h"
#include "core/Render/SplitMix64.h"
#include "core/Render/VideoTime.h"

namespace tarvi {

namespace {

// A shot this close to the video's start counts as starting it.
constexpr double startTolerance = 0.001;
// Placed spans this short or shorter are dropped.
constexpr double shortestSpan = 0.0005;
// Moves never divide by a span shorter than this.
constexpr double shortestMoveSpan = 0.01;
// The least zoom of a pan, so that the framing has room to travel.
constexpr double panZoom = 1.2;

constexpr double shakeSteps = 24;     // new jitter values per second
constexpr double shakeDecay = 0.8;    // seconds until the jitter has died away
constexpr double shakeReach = 0.25;   // the jitter's full width, as a share of the frame
// The state of the shake's draws at step 0, before the generator's own increment.
constexpr std::uint64_t shakeSeed = 1323466;

}  // namespace

std::vector<PlacedShot> PlacedShot::place(const std::vector<Shot>& shots, const std::vector<Cut>& cuts) {
    if (cuts.empty()) return {};
    const auto starts = VideoTime::starts(cuts);
    std::vector<std::pair<double, const Shot*>> records;
    for (std::size_t index = 0; index < cuts.size(); ++index) {
        const Cut& cut = cuts[index];
        for (const auto& shot : shots)
            if (VideoTime::plays(cut, shot.source, shot.at))
                records.emplace_back(starts[index] + std::max(shot.at - cut.start, 0.0), &shot);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });

    const double length = lengthOf(cuts);
    std::vector<PlacedShot> placed;
    placed.reserve(records.size() + 1);
    if (records.empty() || records.front().first > startTolerance) {
        const Cut& first = cuts.front();
        placed.push_back(PlacedShot{
            .start = 0,
            .end = records.empty() ? length : records.front().first,
            .shot = Shot{.id = Uuid::random(), .source = first.source, .at = first.start},
            .implicit = true,
        });
    }
    for (std::size_t index = 0; index < records.size(); ++index) {
        const double start = records[index].first;
        const double end = index + 1 < records.size() ? records[index + 1].first : length;
        if (end - start > shortestSpan)
            placed.push_back(PlacedShot{.start = start, .end = end, .shot = *records[index].second});
    }
    return placed;
}

double PlacedShot::progress(double t) const {
    const double span = std::max(end - start, shortestMoveSpan);
    const double raw = (t - start) / span;
    return Ease::named(shot.ease, std::isnan(raw) ? 0.0 : std::clamp(raw, 0.0, 1.0));
}

double PlacedShot::zoom(double t) const {
    if (!shot.move) return shot.zoom;
    const std::string& move = *shot.move;
    if (move == "push") return 1 + progress(t) * (shot.zoom - 1);
    if (move == "pull") return shot.zoom - progress(t) * (shot.zoom - 1);
    if (move == "drift") return shot.zoom * (1 + 0.08 * progress(t));
    if (move == "pan-left" || move == "pan-right") return shot.zoom > panZoom ? shot.zoom : panZoom;
    return shot.zoom;
}

double PlacedShot::shaken(double t) const {
    const double elapsed = t - start;
    const double jitter = SplitMix64::jitter(elapsed * shakeSteps, shakeSeed);
    const double decay = std::max(1 - elapsed / shakeDecay, 0.0);
    return shot.focus.value_or(0.5) + decay * (jitter - 0.5) * shakeReach;
}

Shot PlacedShot::moved(double t) const {
    Shot result = shot;
    if (!shot.move) return result;
    const std::string& move = *shot.move;
    if (move == "pan-left") result.focus = 0.85 - 0.7 * progress(t);
    else if (move == "pan-right") result.focus = 0.15 + 0.7 * progress(t);
    else if (move == "shake") result.focus = shaken(t);
    return result;
}

}  // namespace tarvi
