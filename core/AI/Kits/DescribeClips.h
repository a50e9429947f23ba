#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/AI/Ask.h"
#include "core/AI/Run.h"
#include "core/AI/Said.h"
#include "core/Format/Project.h"

// The describe-clips kit: the cheap model gives each clip of a batch a title, a short summary, its
// energy and kind, its most quotable line and what it could not make out. One request per batch,
// no read-more loop. Pure functions, except apply, which changes the project it is given.
namespace tarvi::DescribeClips {

using Summaries = std::map<Uuid, Clip::Summary>;

// The system text.
const std::string& instructions();

// The request describing one batch, with the owner's notes and the project's described clips as
// background.
Ask ask(const std::vector<Clip>& clips, const Project& project, const Said& said);

// The summaries of the model's reply for the same batch.
Summaries read(std::string_view reply, const std::vector<Clip>& clips, const Said& said);
// The summaries of the value of a reply's "clips" key (null: none).
Summaries summaries(const json::Value* value, const std::vector<Clip>& clips, const Said& said);

// Gives each clip with a summary that summary and records the run on it.
void apply(const Summaries& summaries, Project& project, const Run& run);

}  // namespace tarvi::DescribeClips
