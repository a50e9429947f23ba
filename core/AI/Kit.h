#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AI/KitId.h"

namespace tarvi {

// One AI job the program offers, with the words every surface shows for it and the request an
// assistant is given for it. The catalogue of all of them is Toolkit.
struct Kit {
    // What the job works on.
    enum class Scope { clips, stretch, project, video, library };

    KitId id = KitId::transcribe;
    // The job's title on every surface.
    std::string name;
    // One sentence on what the job gives.
    std::string does;
    Scope scope = Scope::clips;
    // The application itself runs the job.
    bool inApp = false;
    // The job is offered to a connected assistant as an MCP prompt.
    bool overMCP = false;
    // Where in the application the job is started, steps joined by "▸".
    std::string place;
    // The past-tense word a listed run of the job is shown with.
    std::string done;
    // The request template for an assistant: "{picked}" stands for what the job works on, "(say
    // what you want)" and "(say what it should look like)" for the owner's words. Empty when the
    // job has no assistant request.
    std::string request;

    // The text an assistant is given: the request with `picked` put in (unchanged) and, when the
    // asking text is not blank, the owner's words (trimmed) in place of the gaps, between
    // "In Tarvi, " and the fixed tail.
    std::string prompt(std::string_view picked, std::optional<std::string_view> asking = std::nullopt) const;

    bool operator==(const Kit&) const = default;
};

// The catalogue of kits: one row per KitId, in KitId order. Built once; safe from any thread.
namespace Toolkit {

const std::vector<Kit>& kits();
const Kit& kit(KitId id);

}  // namespace Toolkit

}  // namespace tarvi
