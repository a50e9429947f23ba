#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/AI/Reading.h"
#include "core/AI/Run.h"
#include "core/Format/Project.h"

// The ideas kit: the strong model proposes videos worth making from the footage, each with a
// title, a hook, a format, a reason and a rough cut list. Pure functions, except makeVideo, which
// changes the project it is given.
namespace tarvi::Ideas {

// The system text, without the read-more paragraph.
std::string instructions(Video::Aspect aspect);

// The opening of a conversation that looks for ideas over `scope`, with the lines of `given`
// shown from the start, steered by the owner's words when there are any.
Reading reading(const std::vector<Clip>& scope, const std::vector<Clip>& given,
                const std::optional<std::string>& instruction, Video::Aspect aspect, const Project& project,
                const Said& said);

// The ideas of the conversation's final object, in order; an idea without a cut that holds is
// dropped. `instruction` and `run` are stored on every idea.
std::vector<Idea> ideas(const json::Value& object, const Reading& reading,
                        const std::optional<std::string>& instruction, const Run& run);

// A reply's text value: a string that is not blank (white space and control characters only), as
// written; nothing otherwise.
std::optional<std::string> text(const json::Value* value);

// Adds a video with the next number, the cuts and the kit's run to the project, and gives it.
Video makeVideo(Project& project, std::string title, Video::Aspect aspect, std::vector<Cut> cuts, KitId kit,
                const Run& run);

}  // namespace tarvi::Ideas
