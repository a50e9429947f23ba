#pragma once

#include <cstddef>
#include <vector>

#include "platform/media/AudioMix.h"

namespace tarvi {

// The gains of one track, read in time order whatever order its ramps were set in: before the
// first ramp the gain is 1; inside a ramp it moves linearly; after a ramp its end volume holds
// until the next begins. Reading at rising times walks the ramps once instead of searching them
// for every sample; an earlier time than the last starts the walk again. This is the one reading
// of a track's gain that the preview and the export both hear.
class VolumeCursor {
public:
    // Without parameters every gain is 1.
    explicit VolumeCursor(const AudioMixInputParameters* parameters);

    // The gain at a composition time in seconds.
    double at(double seconds);

private:
    std::vector<VolumeRamp> ramps_;  // by start time, ramps set at the same start in the order set
    std::size_t next_ = 0;           // the first ramp starting after the time last read
    double last_ = 0;
};

}  // namespace tarvi
