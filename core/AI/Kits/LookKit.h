#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/AI/Ask.h"
#include "core/AI/Said.h"
#include "core/Format/Project.h"
#include "platform/json/Json.h"

// The look kit: the cheap model frames one video line by line, picks the punchlines shown big and
// lays overlay playbooks on lines. One request, no read-more loop. The reply is applied through the
// assistant's own look tools. Pure functions, except apply, which changes the project it is given.
namespace tarvi::LookKit {

// A playbook the model may choose.
struct Offer {
    // What the model writes back.
    std::string id;
    std::string name;
    // One line on what it is for.
    std::string about;

    bool operator==(const Offer&) const = default;
};

// What an offered overlay playbook lays on a video.
struct OverlayOffer {
    std::int64_t version = 0;
    // Seconds it lasts on the video.
    double length = 0;
};

// The system text.
std::string instructions(Video::Aspect aspect, const std::vector<Offer>& layouts, const std::vector<Offer>& overlays);

// The request for one video.
Ask ask(const Video& video, const Project& project, const Said& said, const std::vector<Offer>& layouts,
        const std::vector<Offer>& overlays);

// Applies the reply's object to the project for `video` (as it was when asked) and gives a short
// summary for the owner. Throws Problem when the reply holds no look or no shot of it holds.
std::string apply(const json::Value& reply, const Video& video, Project& project,
                  const std::map<std::string, std::int64_t>& layouts,
                  const std::map<std::string, OverlayOffer>& overlays);

}  // namespace tarvi::LookKit
