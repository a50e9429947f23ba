#include "core/MCP/MCPCalls.h"

#include "core/MCP/MCPTool.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/text/Breaks.h"
#include "platform/text/Unicode.h"

namespace tarvi::MCPCalls {

namespace {

using json::Value;

std::size_t limitOf(const MCPTool::Param& param) { return param.name == "title" ? mostTitleCharacters : mostTextCharacters; }

std::string withThousands(std::size_t number) {
    std::string digits = std::to_string(number);
    for (auto at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

// Whether the text is longer than the limit allows. Besides counting characters, a text may take
// at most four bytes (the most a scalar takes) per character of the limit, and a character may
// carry at most Unicode's stream-safe number of combining marks: otherwise one "character" of
// megabytes would pass, and laying it out or searching with it would take the editor minutes.
// `counted`: whether the limit is on characters too, or only on that shape of them.
bool tooLong(std::string_view text, std::size_t most, bool counted) {
    if (text.size() > 4 * most) return true;
    std::size_t characters = 0;
    return !Breaks::everyCharacter(text, [&](const Unicode::Span& character) {
        ++characters;
        return !(counted && characters > most) && !Breaks::overlong(text.substr(character.begin, character.size()));
    });
}

// `counted`: as for tooLong.
void refuseLongIn(const std::vector<MCPTool::Param>& params, const Value& object, bool counted) {
    const auto refuseLong = [counted](const MCPTool::Param& param, const Value& text) {
        const std::size_t most = limitOf(param);
        if (tooLong(text.get_ref<const std::string&>(), most, counted))
            throw Problem(param.name + " is too long (at most " + withThousands(most) + " characters).");
    };
    for (const auto& param : params) {
        const auto found = object.find(param.name);
        if (found == object.end()) continue;
        if (found->is_string()) refuseLong(param, *found);
        if (!found->is_array()) continue;
        if (found->size() > mostEntries(param.name))
            throw Problem(param.name + " has too many entries (at most " + withThousands(mostEntries(param.name)) + ").");
        for (const auto& each : *found) {
            if (each.is_string()) refuseLong(param, each);
            if (each.is_object() && param.items) refuseLongIn(*param.items, each, counted);
        }
    }
}

}  // namespace

std::size_t mostEntries(std::string_view list) { return list == "ideas" ? mostIdeas : mostListEntries; }

void refuseLongTexts(std::string_view tool, const Value& arguments) {
    const MCPTool* known = MCPTool::named(tool);
    // The library's tools keep their texts outside the project, and are not shown by it.
    if (known == nullptr || known->kind == MCPTool::Kind::library || !arguments.is_object()) return;
    // Reads store nothing: their texts are not counted, but their characters must be real ones.
    refuseLongIn(known->params, arguments, known->kind != MCPTool::Kind::read);
}

}  // namespace tarvi::MCPCalls
