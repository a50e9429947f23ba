/*
 * Gives the sound lanes their shown names and decides which of them sound, letting a solo override
 * even the mix's lasting mutes.
 */
#include "core/Editing/Monitoring.h"

#include "core/Format/Mix.h"

namespace tarvi {

std::string_view Monitoring::name(Lane lane) {
    switch (lane) {
        case Lane::video: return "Video";
        case Lane::overlays: return "Playbooks";
        case Lane::sounds: return "Sounds";
        case Lane::music: return "Music";
    }
    return {};
}

bool Monitoring::heard(Lane lane, const Mix* mix) const {
    if (!soloed.empty()) return soloed.contains(lane);
    return !(mix && mix->isMuted(lane));
}

}  // namespace tarvi
