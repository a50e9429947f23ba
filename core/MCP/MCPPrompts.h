#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace tarvi::MCPPrompts {

// One descriptor per kit of the kit table offered over MCP, in table order: name, description and
// the optional "picked" argument.
nlohmann::json list();

// The prompt object "prompts/get" answers for its params, or nothing when params name no offered
// kit.
std::optional<nlohmann::json> get(const nlohmann::json& params);

}  // namespace tarvi::MCPPrompts
