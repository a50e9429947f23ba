#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/Format/Project.h"
#include "core/Format/Video.h"
#include "core/Render/PlanBox.h"
#include "platform/media/AudioMix.h"
#include "platform/media/Composition.h"
#include "platform/media/Orientation.h"
#include "platform/media/VideoCompositionSettings.h"
#include "platform/system/Files.h"

namespace tarvi {

// A video laid out as media: a composition with one picture and one sound track per source, the
// video composition whose compositor draws every frame from the plan box, and the sound mix.
// Made only by make() and not changed afterwards; the box's plan may be swapped.
struct VideoComposition {
    Composition asset;
    VideoCompositionSettings video;
    std::shared_ptr<PlanBox> box;
    std::optional<AudioMix> audioMix;

    // The 2 × 2 part (a, b, c, d) of a picture track's preferred transform.
    struct Transform {
        double a = 1, b = 0, c = 0, d = 1;
    };

    // Lays out the video's cuts with a new plan in a new box. frameRate absent: sourceRate().
    // Throws MediaError when a used source that is not missing cannot be read.
    static VideoComposition make(const Video& video, const Project& project, const std::set<Uuid>& missing,
                                 const std::string& fonts, const std::optional<Path>& package,
                                 std::optional<double> frameRate);

    // The highest frame rate of the video's readable footage as a whole number, at most 60; 30
    // when none gives one. Never fails.
    static double sourceRate(const Video& video, const Project& project, const std::set<Uuid>& missing);

    // The image orientation that stands pictures upright: 6, 8 and 3 for the quarter and half
    // turns, 1 for anything else (identity, mirrors, odd angles).
    static int orientation(Transform transform);
    // The preferred transform that a track's orientation stands for.
    static Transform transformOf(Orientation orientation);
};

}  // namespace tarvi
