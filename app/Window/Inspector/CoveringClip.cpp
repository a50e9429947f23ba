#include "app/Window/Inspector/CoveringClip.h"

namespace tarvi {

const Clip* coveringClip(const Project& project, const Uuid& source, double time) {
    for (const Clip& clip : project.clips)
        if (clip.source == source && clip.start <= time && time < clip.end) return &clip;
    return nullptr;
}

const Clip* coveringClip(const Project& project, const Cut& cut) { return coveringClip(project, cut.source, cut.start); }

}  // namespace tarvi
