/*
 * Reads and changes a mix's lane levels and its list of muted lanes. Both level methods find their
 * field through one helper, so a new lane is wired up there.
 */
#include "core/Format/Mix.h"

#include <algorithm>

namespace tarvi {

namespace {

// The level field of a lane, for a const or a changeable mix.
template <class AnyMix>
auto& levelOf(AnyMix& mix, Monitoring::Lane lane) {
    switch (lane) {
        case Monitoring::Lane::overlays: return mix.overlays;
        case Monitoring::Lane::sounds: return mix.sounds;
        case Monitoring::Lane::music: return mix.music;
        case Monitoring::Lane::video: break;
    }
    // Video leaves the switch to return here, so the function has a result on each path.
    return mix.video;
}

}  // namespace

double Mix::level(Monitoring::Lane lane) const { return levelOf(*this, lane).value_or(1.0); }

// The level is stored as given, without clamping to 0 … 1.
void Mix::set(Monitoring::Lane lane, double level) { levelOf(*this, lane) = level; }

bool Mix::isMuted(Monitoring::Lane lane) const {
    return muted && std::find(muted->begin(), muted->end(), lane) != muted->end();
}

void Mix::toggleMute(Monitoring::Lane lane) {
    auto lanes = muted.value_or(std::vector<Monitoring::Lane>{});
    const auto found = std::find(lanes.begin(), lanes.end(), lane);
    if (found == lanes.end()) {
        lanes.push_back(lane);
    } else {
        lanes.erase(found);
    }
    // Dropping an empty list makes a mix muted and then unmuted equal to one never muted.
    muted = lanes.empty() ? std::nullopt : std::optional(std::move(lanes));
}

}  // namespace tarvi
