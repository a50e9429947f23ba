#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/Format/CaptionStyle.h"
#include "platform/system/Files.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// What the stage reads of a video's render plan. The render plan keeps one of these so that a
// frame hands it to the stage without copying.
struct StagePlan {
    // The output frame, W × H pixels.
    double width = 1080;
    double height = 1920;
    // Caption styles by id, looked up by a text layer's "style".
    std::map<std::string, CaptionStyle> presets;
    // The caption fonts setting, handed on to text drawing.
    std::string fonts;
    // Each source's footage file, for "rec:" slots.
    std::map<Uuid, Path> sources;
    // The project package folder, for file paths beginning "media/".
    std::optional<Path> project;
};

}  // namespace tarvi
