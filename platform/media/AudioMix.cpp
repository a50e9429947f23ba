/*
 * Finds a track's volume ramps by linear search; the first matching entry wins.
 */
#include "platform/media/AudioMix.h"

namespace tarvi {

const AudioMixInputParameters* AudioMix::parameters(int trackId) const {
    for (const auto& entry : inputParameters)
        if (entry.trackId == trackId) return &entry;
    return nullptr;
}

}  // namespace tarvi
