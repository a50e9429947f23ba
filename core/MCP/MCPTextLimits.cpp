#include "core/MCP/MCPCalls.h"

#include "core/MCP/MCPTool.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/text/Breaks.h"

namespace tarvi::MCPCalls {

namespace {

using json::Value;

std::size_t limitOf(const MCPTool::Param& param) { return param.name == "title" ? mostTitleCharacters : mostTextCharacters; }

std::string withThousands(std::size_t number) {
    std::string digits = std::to_string(number);
    for (auto at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

void refuseLong(const MCPTool::Param& param, const Value& text) {
    const auto& value = text.get_ref<const std::string&>();
    const std::size_t most = limitOf(param);
    // A character takes at least one byte, so a text no longer in bytes needs no counting.
    if (value.size() <= most || Breaks::characterCount(value) <= most) return;
    throw Problem(param.name + " is too long (at most " + withThousands(most) + " characters).");
}

void refuseLongIn(const std::vector<MCPTool::Param>& params, const Value& object) {
    for (const auto& param : params) {
        const auto found = object.find(param.name);
        if (found == object.end()) continue;
        if (found->is_string()) refuseLong(param, *found);
        if (!found->is_array()) continue;
        for (const auto& each : *found) {
            if (each.is_string()) refuseLong(param, each);
            if (each.is_object() && param.items) refuseLongIn(*param.items, each);
        }
    }
}

}  // namespace

void refuseLongTexts(std::string_view tool, const Value& arguments) {
    const MCPTool* known = MCPTool::named(tool);
    // Reads store nothing, and the library's tools keep their texts outside the project.
    if (known == nullptr || known->kind == MCPTool::Kind::read || known->kind == MCPTool::Kind::library) return;
    if (arguments.is_object()) refuseLongIn(known->params, arguments);
}

}  // namespace tarvi::MCPCalls
