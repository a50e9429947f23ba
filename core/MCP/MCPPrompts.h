#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tarvi::MCPPrompts {

// What a prompt is made from: one kit offered to an assistant over MCP.
struct OfferedKit {
    std::string id;       // the kit id's raw value, the prompt's name
    std::string name;     // display name, the prompt object's description
    std::string does;     // one sentence, the listed prompt's description
    std::string request;  // the request to an assistant, holding "{picked}"
};

// The kits of the kit table offered over MCP, in table order.
std::vector<OfferedKit> offered();

// One descriptor per kit: name, description and the optional "picked" argument.
nlohmann::json list(const std::vector<OfferedKit>& kits);
nlohmann::json list();

// The prompt object "prompts/get" answers for its params, or nothing when params name no kit.
std::optional<nlohmann::json> get(const nlohmann::json& params, const std::vector<OfferedKit>& kits);
std::optional<nlohmann::json> get(const nlohmann::json& params);

}  // namespace tarvi::MCPPrompts
