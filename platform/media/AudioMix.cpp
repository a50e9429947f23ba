#include "platform/media/AudioMix.h"

namespace tarvi {

double AudioMixInputParameters::volume(double seconds) const {
    double volume = 1;
    for (const auto& ramp : ramps) {
        const double start = secondsOf(ramp.range.start);
        const double end = secondsOf(ramp.range.end());
        if (seconds < start) break;
        if (seconds < end && end > start)
            return ramp.startVolume + (ramp.endVolume - ramp.startVolume) * ((seconds - start) / (end - start));
        volume = ramp.endVolume;
    }
    return volume;
}

const AudioMixInputParameters* AudioMix::parameters(int trackId) const {
    for (const auto& entry : inputParameters)
        if (entry.trackId == trackId) return &entry;
    return nullptr;
}

}  // namespace tarvi
