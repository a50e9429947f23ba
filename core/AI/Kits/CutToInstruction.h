#pragma once

#include <string>
#include <vector>

#include "core/AI/Reading.h"
#include "core/Format/Project.h"

// The cut-to-instruction kit: the strong model cuts one video to the owner's words, either a new
// video from a scope of clips or a revision of an existing video's cuts. Pure functions.
namespace tarvi::CutToInstruction {

struct Answer {
    // The working title of the video.
    std::string title;
    // In play order.
    std::vector<Cut> cuts;
    // One sentence for the owner; may be empty.
    std::string note;

    bool operator==(const Answer&) const = default;
};

// The system text, without the read-more paragraph.
std::string instructions(Video::Aspect aspect, bool revising);

// The opening of a conversation that cuts a new video from `scope`, with the lines of `given`
// shown from the start.
Reading reading(const std::string& instruction, const std::vector<Clip>& scope, const std::vector<Clip>& given,
                Video::Aspect aspect, const Project& project, const Said& said);

// The opening of a conversation that revises the video's cuts; the lines of every clip the video
// cuts from are shown from the start.
Reading revising(const Video& video, const std::string& instruction, const std::vector<Clip>& scope,
                 const Project& project, const Said& said);

// The answer in the conversation's final object. `revised` is the video as it was when the
// conversation started, or null for a new video: cuts the model left alone keep the owner's
// trims, and the video's playbook-made cuts stay.
Answer answer(const json::Value& object, const Reading& reading, const Video* revised);

}  // namespace tarvi::CutToInstruction
