#include "core/MCP/MCPPrompts.h"

#include <algorithm>

#include "platform/json/Json.h"

namespace tarvi::MCPPrompts {

namespace {

using json::Value;

std::string replacingAll(std::string text, std::string_view what, std::string_view with) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The kit's request as an assistant is asked it, with no asked text: the gaps stay as they are.
std::string promptText(const OfferedKit& kit, std::string_view picked) {
    return "In Tarvi, " + replacingAll(kit.request, "{picked}", picked) +
           " Work from words; look at pictures only where words cannot tell you. Each change is one undo step "
           "for me.";
}

}  // namespace

std::vector<OfferedKit> offered() {
    // The kit catalogue is not in this build yet; until it is, no kit is offered.
    return {};
}

Value list(const std::vector<OfferedKit>& kits) {
    Value out = Value::array();
    for (const auto& kit : kits) {
        out.push_back(Value{
            {"name", kit.id},
            {"description", kit.does},
            {"arguments", Value::array({Value{
                              {"name", "picked"},
                              {"description", "What to work on: clip tags (C03, C05) or a video's tag (V2)"},
                              {"required", false},
                          }})},
        });
    }
    return out;
}

Value list() { return list(offered()); }

std::optional<Value> get(const Value& params, const std::vector<OfferedKit>& kits) {
    const auto name = params.find("name");
    if (name == params.end() || !name->is_string()) return std::nullopt;
    const auto kit = std::find_if(kits.begin(), kits.end(), [&](const OfferedKit& each) { return each.id == *name; });
    if (kit == kits.end()) return std::nullopt;
    std::string picked = "what I have picked";
    if (const auto arguments = params.find("arguments"); arguments != params.end() && arguments->is_object()) {
        const auto given = arguments->find("picked");
        if (given != arguments->end() && given->is_string() && !given->get_ref<const std::string&>().empty())
            picked = given->get<std::string>();
    }
    return Value{
        {"description", kit->name},
        {"messages", Value::array({Value{
                         {"role", "user"},
                         {"content", Value{{"type", "text"}, {"text", promptText(*kit, picked)}}},
                     }})},
    };
}

std::optional<Value> get(const Value& params) { return get(params, offered()); }

}  // namespace tarvi::MCPPrompts
