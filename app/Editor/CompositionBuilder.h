#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include <QCoro/QCoroTask>

#include "core/Format/Project.h"
#include "core/Format/Video.h"
#include "core/Render/VideoComposition.h"
#include "platform/system/Files.h"

namespace tarvi {

// What the video player is rebuilt from: copies taken when the reload was asked for.
struct CompositionRequest {
    Video video;  // already reduced to what the preview hears
    Project project;
    std::set<Uuid> missing;
    std::string fonts;
    std::optional<Path> package;
};

// Builds a video's composition off the main thread and resumes on it; throws an error whose
// what() says why the video cannot be played. The editor takes one so that tests can finish
// builds when and in the order they choose.
using CompositionBuilder = std::function<QCoro::Task<VideoComposition>(CompositionRequest)>;

// VideoComposition::make on the shared thread pool.
QCoro::Task<VideoComposition> buildOnWorker(CompositionRequest request);

}  // namespace tarvi
