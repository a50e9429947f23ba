#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/Format/Cut.h"
#include "platform/system/Uuid.h"

// The two clocks of a video: source time (a time in a cut's source file) and video time (the
// running clock of the cuts played end to end, 0 at the start of the first cut). All times are
// seconds; callers pass finite times.
namespace tarvi::VideoTime {

// A cut under a video time and the source time that plays there.
struct Location {
    std::size_t cut = 0;
    double at = 0;

    bool operator==(const Location&) const = default;
};

// The video start of each cut: 0 for the first, then the running sum of (end − start).
std::vector<double> starts(const std::vector<Cut>& cuts);

// The first cut whose span on the video holds t (a boundary belongs to the later cut), else the
// last cut; the source time is clamped to the cut's own span. Nothing for no cuts.
std::optional<Location> locate(double t, const std::vector<Cut>& cuts);
// The same by a binary search over the cuts' video starts (as starts() gives them), for views
// that locate many times over one cut list.
std::optional<Location> locate(double t, const std::vector<Cut>& cuts, const std::vector<double>& starts);

// The video time at which time t of the source plays: the first cut of that source with
// start − 0.001 ≤ t < end − 0.001. The window sits a millisecond early so that a time just before a
// cut's start still lands on it, and a time at its very end belongs to whatever plays next.
std::optional<double> onVideo(const Uuid& source, double t, const std::vector<Cut>& cuts);

// Whether a cut plays time t of the source, by the window of onVideo.
bool plays(const Cut& cut, const Uuid& source, double t);

}  // namespace tarvi::VideoTime
