#pragma once

#include <vector>

#include "platform/media/MediaTime.h"

namespace tarvi {

// A gain changing linearly from startVolume to endVolume over the range.
struct VolumeRamp {
    float startVolume = 1;
    float endVolume = 1;
    TickRange range;
    bool operator==(const VolumeRamp&) const = default;
};

// The volume ramps of one sound track. Before the first ramp the track plays at 1; after a ramp
// it keeps that ramp's end volume until the next begins.
struct AudioMixInputParameters {
    int trackId = 0;
    // In the order set, which need not be time order (a cue's ramps are set before, after, then
    // over it); VolumeCursor reads the gains from them.
    std::vector<VolumeRamp> ramps;

    void setVolumeRamp(float startVolume, float endVolume, TickRange range) {
        ramps.push_back({startVolume, endVolume, range});
    }
};

// Per-track volumes applied when a composition's sound is mixed. A track without an entry plays
// at full volume.
struct AudioMix {
    std::vector<AudioMixInputParameters> inputParameters;

    const AudioMixInputParameters* parameters(int trackId) const;
};

}  // namespace tarvi
