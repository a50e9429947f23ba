#include "core/Editing/Monitoring.h"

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

}  // namespace tarvi
