/*
 * Settles whether a tool call runs, asks the owner first or is refused. The table holds departures
 * from the default of a tool's kind, so a tool without an entry follows its kind. A preset
 * rewrites the whole table, and the preset in force is found again by comparing effective
 * permissions. Timed allowances are consulted only where the answer would otherwise be to ask.
 */
#include "core/MCP/MCPPermissions.h"

#include <algorithm>

#include "platform/json/Json.h"

namespace tarvi {

namespace {
using Kind = MCPTool::Kind;
using Permission = MCPPermissions::Permission;
using Preset = MCPPermissions::Preset;

template <class E>
E decodeRaw(const json::Reader& reader) {
    // An unknown text ends in reader.fail, which throws, so no value is returned after it.
    const auto text = reader.string();
    if (auto value = fromRawValue<E>(text)) return *value;
    reader.fail("unknown value \"" + text + "\"");
}
}  // namespace

// decide repeats this rule by testing for the library kind itself, so a change to the defaults has
// to be made in both places.
Permission MCPPermissions::defaultPermission(Kind kind) { return kind == Kind::library ? Permission::ask : Permission::allow; }

Permission MCPPermissions::permission(Preset preset, Kind kind) {
    // Reading tools stay allowed under every preset, including the one that switches the others
    // off.
    if (kind == Kind::read) return Permission::allow;
    switch (preset) {
        case Preset::recommended: return defaultPermission(kind);
        case Preset::askBeforeChanges: return Permission::ask;
        case Preset::readOnly: return Permission::off;
        case Preset::allowAll: return Permission::allow;
    }
    return defaultPermission(kind);
}

Permission MCPPermissions::permission(const MCPTool& tool) const {
    const auto found = changed.find(tool.name);
    return found != changed.end() ? found->second : defaultPermission(tool.kind);
}

void MCPPermissions::set(Permission permission, const MCPTool& tool) {
    if (permission == defaultPermission(tool.kind))
        changed.erase(tool.name);
    else
        changed[tool.name] = permission;
}

void MCPPermissions::use(Preset preset) {
    // Clearing first drops the owner's single changes, and with them any names outside the
    // catalogue.
    changed.clear();
    for (const auto& tool : MCPTool::all()) {
        const auto given = permission(preset, tool.kind);
        // Recommended therefore leaves the table empty, while allowAll adds entries for library
        // tools alone, as the other kinds are allowed by default.
        if (given != defaultPermission(tool.kind)) changed[tool.name] = given;
    }
    chosen = preset;
}

std::optional<Preset> MCPPermissions::preset() const {
    const auto matches = [this](Preset preset) {
        return std::all_of(MCPTool::all().begin(), MCPTool::all().end(),
                           [&](const MCPTool& tool) { return permission(tool) == permission(preset, tool.kind); });
    };
    // The chosen preset goes first because two presets can give the same permissions for the tools
    // at hand. If single changes broke the match, another preset may still fit.
    if (chosen && matches(*chosen)) return chosen;
    for (const auto preset : allCases<Preset>())
        if (matches(preset)) return preset;
    return std::nullopt;
}

MCPPermissions::Decision MCPPermissions::decide(const MCPTool& tool, Date now) const {
    // Allow and off are settled before allowances are looked at, so a tool switched off is refused
    // even while its allowance lasts. A stored ask falls through to the allowance below.
    if (const auto found = changed.find(tool.name); found != changed.end()) {
        if (found->second == Permission::allow) return Decision::run;
        if (found->second == Permission::off) return Decision::refuse;
    } else if (tool.kind != Kind::library) {
        return Decision::run;
    }
    // The end is exclusive: an allowance given at 100 s runs calls before 700 s and asks again at
    // 700 s.
    const auto until = allowedUntil.find(tool.name);
    return until != allowedUntil.end() && until->second > now ? Decision::run : Decision::ask;
}

void MCPPermissions::allowForTenMinutes(const MCPTool& tool, Date now) {
    // A second allowance restarts the time instead of adding to it: given at 100 s and again at
    // 400 s, it ends at 1000 s.
    allowedUntil[tool.name] = Date{now.seconds + allowance};
}

std::string MCPPermissions::encoded() const {
    json::Value changedObject = json::Value::object();
    for (const auto& [name, permission] : changed) changedObject[name] = rawValue(permission);
    json::Value out{{"changed", std::move(changedObject)}};
    if (chosen) out["chosen"] = rawValue(*chosen);
    return json::dump(out, json::Style::compact);
}

MCPPermissions MCPPermissions::decoded(std::string_view text) {
    const auto value = json::parse(text);
    const json::Reader reader(value);
    if (!reader.isObject()) reader.fail("expected an object");
    MCPPermissions out;
    out.changed = reader["changed"].map(decodeRaw<Permission>);
    out.chosen = reader.optional("chosen", decodeRaw<Preset>);
    return out;
}

std::string_view displayName(Permission permission) {
    switch (permission) {
        case Permission::allow: return "Allow";
        case Permission::ask: return "Ask";
        case Permission::off: return "Off";
    }
    return {};
}

std::string_view displayName(Preset preset) {
    switch (preset) {
        case Preset::recommended: return "Recommended";
        case Preset::askBeforeChanges: return "Ask Before Changes";
        case Preset::readOnly: return "Read Only";
        case Preset::allowAll: return "Allow All";
    }
    return {};
}

}  // namespace tarvi
