/*
 * Offers the toolkit's kits as MCP prompts, first as a listing and then one at a time with the
 * text filled in. Both sides test the same overMCP flag and use the raw value of the kit's id as
 * the name, so a listed name can be fetched.
 */
#include "core/MCP/MCPPrompts.h"

#include <algorithm>

#include "core/AI/Kit.h"
#include "platform/json/Json.h"

namespace tarvi::MCPPrompts {

namespace {
using json::Value;
}  // namespace

Value list() {
    Value out = Value::array();
    for (const auto& kit : Toolkit::kits()) {
        if (!kit.overMCP) continue;
        out.push_back(Value{
            {"name", rawValue(kit.id)},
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

std::optional<Value> get(const Value& params) {
    // find gives end() for JSON that is not an object, so null or array params also return nothing
    // here.
    const auto name = params.find("name");
    if (name == params.end() || !name->is_string()) return std::nullopt;
    const auto& kits = Toolkit::kits();
    const auto kit = std::find_if(kits.begin(), kits.end(),
                                  [&](const Kit& each) { return each.overMCP && rawValue(each.id) == *name; });
    if (kit == kits.end()) return std::nullopt;
    // Stands in for the selection inside the prompt's sentence when picked is absent, empty or not
    // a string.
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
                         {"content", Value{{"type", "text"}, {"text", kit->prompt(picked)}}},
                     }})},
    };
}

}  // namespace tarvi::MCPPrompts
