#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Format/RawValue.h"
#include "core/MCP/MCPTool.h"
#include "platform/system/Date.h"

namespace tarvi {

// The owner's per-tool permissions for the assistant's calls. It stores only where the owner
// departed from the defaults and the preset last chosen; allowances "for ten minutes" live in
// memory only. A plain value: the MCP host owns the live copy and stores it under "mcpPermissions".
struct MCPPermissions {
    enum class Permission { allow, ask, off };
    enum class Preset { recommended, askBeforeChanges, readOnly, allowAll };
    enum class Decision { run, ask, refuse };

    // How long an allowance given from an approval question lasts.
    static constexpr double allowance = 600;

    // Tools whose permission differs from their kind's default; may hold names outside the
    // catalogue, which are kept and never consulted.
    std::map<std::string, Permission> changed;
    std::optional<Preset> chosen;
    // Until then an asking tool runs without asking. The host times these moments on the
    // boot-time clock, which counts sleep and never goes back, rather than on the wall clock:
    // its origin is the machine's start, which is safe as they are never stored and so never
    // outlive a restart.
    std::map<std::string, Date> allowedUntil;

    bool operator==(const MCPPermissions&) const = default;

    static Permission defaultPermission(MCPTool::Kind kind);
    static Permission permission(Preset preset, MCPTool::Kind kind);

    Permission permission(const MCPTool& tool) const;
    // Stores the permission, or removes the tool's entry when it is the default. chosen stays.
    void set(Permission permission, const MCPTool& tool);
    // Rebuilds changed from the preset and records it as chosen.
    void use(Preset preset);
    // The preset the table matches (chosen first), or nothing: "Custom".
    std::optional<Preset> preset() const;
    Decision decide(const MCPTool& tool, Date now) const;
    void allowForTenMinutes(const MCPTool& tool, Date now);

    // The stored form: {"changed": {name: permission}, "chosen": preset}.
    std::string encoded() const;
    // Throws json::DecodeError for anything but an object with a "changed" object, or for a
    // permission or preset text that is not one of the listed.
    static MCPPermissions decoded(std::string_view json);
};

std::string_view displayName(MCPPermissions::Permission permission);
std::string_view displayName(MCPPermissions::Preset preset);

template <>
struct RawValues<MCPPermissions::Permission> {
    static constexpr std::array table{
        std::pair{MCPPermissions::Permission::allow, std::string_view("allow")},
        std::pair{MCPPermissions::Permission::ask, std::string_view("ask")},
        std::pair{MCPPermissions::Permission::off, std::string_view("off")},
    };
};

template <>
struct RawValues<MCPPermissions::Preset> {
    static constexpr std::array table{
        std::pair{MCPPermissions::Preset::recommended, std::string_view("recommended")},
        std::pair{MCPPermissions::Preset::askBeforeChanges, std::string_view("askBeforeChanges")},
        std::pair{MCPPermissions::Preset::readOnly, std::string_view("readOnly")},
        std::pair{MCPPermissions::Preset::allowAll, std::string_view("allowAll")},
    };
};

}  // namespace tarvi
