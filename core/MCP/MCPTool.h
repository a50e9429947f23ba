#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Format/RawValue.h"

namespace tarvi {

// One tool of the fixed catalogue an assistant may call over MCP: its name on the wire, the
// description the assistant reads, the kind the permissions group it under, and its parameters,
// from which the JSON Schema of its input is made.
struct MCPTool {
    enum class Kind { read, changeClips, changeVideos, library };

    struct Param {
        std::string name;
        std::string type;  // "string", "number" or "array"
        std::string about;
        bool required = false;
        // For an array of objects, the fields of those objects; absent for an array of texts.
        std::optional<std::vector<Param>> items;
        bool operator==(const Param&) const = default;
    };

    std::string name;
    std::string about;
    Kind kind = Kind::read;
    std::vector<Param> params;

    bool operator==(const MCPTool&) const = default;

    // The 22 tools in listing order, built once on first use.
    static const std::vector<MCPTool>& all();
    // The tool with exactly this name, or null.
    static const MCPTool* named(std::string_view name);
    // The JSON Schema of a parameter list: {"type": "object", "properties", "required"}.
    static nlohmann::json schema(const std::vector<Param>& params);

    // The entry for "tools/list": name, description and input schema.
    nlohmann::json listed() const;
    // The name as a title: "undo_my_last" → "Undo My Last".
    std::string title() const;
};

// "Read", "Change Clips", "Change Videos", "Library". The kinds in listing order are
// allCases<MCPTool::Kind>().
std::string_view displayName(MCPTool::Kind kind);

template <>
struct RawValues<MCPTool::Kind> {
    static constexpr std::array table{
        std::pair{MCPTool::Kind::read, std::string_view("read")},
        std::pair{MCPTool::Kind::changeClips, std::string_view("changeClips")},
        std::pair{MCPTool::Kind::changeVideos, std::string_view("changeVideos")},
        std::pair{MCPTool::Kind::library, std::string_view("library")},
    };
};

}  // namespace tarvi
