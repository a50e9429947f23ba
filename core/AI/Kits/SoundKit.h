#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/AI/Ask.h"
#include "core/AI/Said.h"
#include "core/Format/Project.h"
#include "platform/json/Json.h"

// The sound kit: the cheap model places sound effects from the owner's library on a video's
// visual moments. One request, no read-more loop; the reply is applied through the assistant's
// own set_sounds tool. Pure functions, except apply, which changes the project it is given.
namespace tarvi::SoundKit {

// The system text.
const std::string& instructions();

// The request for one video; `library` names the library's sounds as the model writes them back
// (folder and file name).
Ask ask(const Video& video, const Project& project, const Said& said, const std::vector<std::string>& library);

// The sound names the reply's entries choose, repeats included, for the caller to copy first.
std::vector<std::string> files(const json::Value& reply);

// Replaces the video's sound effects with the reply's, `sounds` mapping each chosen name to the
// file stored on a cue. Gives the tool's text; throws Problem when no sound holds.
std::string apply(const json::Value& reply, const Video& video, Project& project,
                  const std::map<std::string, std::string>& sounds);

}  // namespace tarvi::SoundKit
