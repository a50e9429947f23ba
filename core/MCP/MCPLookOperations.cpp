/*
 * Shared steps of the look tools: reading numbers and sound names from JSON, finding where a line
 * starts in a video, and writing an edited look back together with the assistant's run.
 */
#include "core/AI/Run.h"
#include "core/MCP/MCPCalls.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"

namespace tarvi::MCPCalls {

std::optional<double> number(const json::Value* argument) {
    if (argument == nullptr || !argument->is_number()) return std::nullopt;
    return argument->get<double>();
}

void change(const Video& video, Project& project, KitId kit, const std::function<void(Look&)>& edit) {
    const auto found = std::ranges::find_if(project.videos, [&](const Video& each) { return each.id == video.id; });
    if (found == project.videos.end()) throw Problem(video.tag() + " is gone.");
    // The edit works on a copy that is stored only afterwards, so an edit that throws leaves the
    // video's look unchanged.
    Look look = found->look.value_or(Look());
    edit(look);
    found->look = std::move(look);
    found->ran(kit, Run{Date::now(), Run::By::mcp, std::nullopt});
}

std::optional<double> start(const Said::Piece& piece, const Video& video) {
    for (const auto& cut : video.cuts) {
        // Piece and cut must overlap by more than a sliver of 0.05 s at either end. With a cut
        // from 10 to 20, a piece from 8 to 12 starts at 10, while one from 19.97 to 22 is not
        // played. The first matching cut in the video's order decides.
        if (cut.source == piece.source && cut.start + 0.05 < piece.end && piece.start < cut.end - 0.05)
            return std::max(piece.start, cut.start);
    }
    return std::nullopt;
}

std::vector<std::string> soundsNamed(const json::Value& arguments) {
    std::vector<std::string> names;
    if (!arguments.is_object()) return names;
    const auto sounds = arguments.find("sounds");
    if (sounds == arguments.end() || !sounds->is_array()) return names;
    if (!std::ranges::all_of(*sounds, [](const json::Value& entry) { return entry.is_object(); })) return names;
    for (const auto& entry : *sounds) {
        const auto file = entry.find("file");
        if (file != entry.end() && file->is_string())
            names.emplace_back(Unicode::trimHorizontalSpace(file->get_ref<const std::string&>()));
    }
    return names;
}

}  // namespace tarvi::MCPCalls
