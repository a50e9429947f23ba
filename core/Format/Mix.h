#pragma once

#include <optional>
#include <vector>

#include "core/Editing/Monitoring.h"

namespace tarvi {

// A look's lane levels (0 … 1, absent meaning 1), music ducking and lanes muted for good.
struct Mix {
    std::optional<double> video;
    std::optional<double> overlays;
    std::optional<double> sounds;
    std::optional<double> music;
    // The share of its level music keeps while someone speaks; absent: music does not dip.
    std::optional<double> duck;
    // Lanes muted in this video, in the order they were muted.
    std::optional<std::vector<Monitoring::Lane>> muted;

    // The lane's level, 1 when absent.
    double level(Monitoring::Lane lane) const;
    // Sets the lane's level; it is present from then on.
    void set(Monitoring::Lane lane, double level);
    // Whether the lane is muted for good.
    bool isMuted(Monitoring::Lane lane) const;
    // Mutes the lane for good, or unmutes it; a list left empty is dropped.
    void toggleMute(Monitoring::Lane lane);

    bool operator==(const Mix&) const = default;
};

}  // namespace tarvi
