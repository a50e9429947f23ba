#pragma once

#include <memory>
#include <optional>

#include "core/Render/PlanBox.h"
#include "platform/media/VideoCompositionSettings.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// The instruction of one cut of a video composition: its span on the video, the source whose
// picture feeds it, the composition track carrying that picture and how to stand it upright.
// Made once per cut and never changed.
struct CutInstruction : CompositionInstruction {
    std::shared_ptr<PlanBox> box;
    // Absent for a missing source, a source without pictures and a cut made by a playbook.
    std::optional<Uuid> source;
    std::optional<int> track;
    // The image orientation that stands the source's pictures upright: 1, 3, 6 or 8.
    int upright = 1;

    CutInstruction(TickRange timeRange, std::shared_ptr<PlanBox> box, std::optional<Uuid> source,
                   std::optional<int> track, int upright)
        : CompositionInstruction(timeRange, track ? std::vector<int>{*track} : std::vector<int>{}),
          box(std::move(box)), source(source), track(track), upright(upright) {}
};

}  // namespace tarvi
