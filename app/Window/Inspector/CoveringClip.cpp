#include "app/Window/Inspector/CoveringClip.h"

namespace tarvi {

const Clip* coveringClip(const Project& project, const Cut& cut) {
    for (const Clip& clip : project.clips)
        if (clip.source == cut.source && clip.start <= cut.start && cut.start < clip.end) return &clip;
    return nullptr;
}

}  // namespace tarvi
