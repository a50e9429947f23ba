#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/AI/Run.h"
#include "core/Format/Cut.h"

namespace tarvi {

// A video proposed by the ideas kit, kept until it is made into a video or thrown away. Ideas
// have no number or tag; they are referred to by id only.
struct Idea {
    Uuid id = Uuid::random();
    std::string title;
    // What the first two seconds show or say.
    std::string hook;
    // Why the video would work.
    std::string why;
    // The kind of video ("montage", "story", …); any text.
    std::optional<std::string> format;
    // The rough cut list, in playing order.
    std::vector<Cut> cuts;
    // What the user asked the ideas kit to look for.
    std::optional<std::string> instruction;
    // The kit run that proposed the idea.
    std::optional<Run> run;

    double length() const { return lengthOf(cuts); }

    bool operator==(const Idea&) const = default;
};

}  // namespace tarvi
