#pragma once

namespace tarvi {

// How far a clip reaches around a marker time, in seconds.
struct ClipReach {
    double before = 150;
    double after = 60;
    bool operator==(const ClipReach&) const = default;
};

}  // namespace tarvi
