#pragma once

#include <string>
#include <vector>

#include "core/AI/Said.h"
#include "core/Format/Project.h"

// The project told as plain text for language models and the assistant. Their wording, order and
// separators are what the models see, so they are fixed. Pure functions; any thread. An empty
// list of clips or cuts gives an empty text.
namespace tarvi::Brief {

// The clip's header line ("## C07, match.mov, 12:05 to 13:40") and one line per piece that is not
// gone ("C07.01 [12:06] we go left here"), each ending with a line break.
std::string lines(const Clip& clip, const Project& project, const Said& said);
// Each clip's lines in order, joined by "\n": an empty line between two clips.
std::string lines(const std::vector<Clip>& clips, const Project& project, const Said& said);

// One line per clip: tag, name, where it is and how long, energy and kind, favourite, and its
// description or how it starts. Joined by "\n", none after the last.
std::string digest(const std::vector<Clip>& clips, const Project& project, const Said& said);

// "file name: note" for each source of the clips that carries the owner's note, in project order.
std::string notes(const std::vector<Clip>& clips, const Project& project);

// One numbered line per cut of the video: its lines and words, or what it is when nothing is said.
std::string cuts(const Video& video, const Said& said);

// The video as a timed script: one line per piece heard, at its time on the video.
std::string script(const Video& video, const Said& said);

}  // namespace tarvi::Brief
