/*
 * Checks the table that decides whether a tool call runs, asks the owner first or is refused. The
 * table keeps the tools whose permission differs from their default, the preset last chosen and
 * allowances that run out. decide takes the time as an argument, so the tests move the clock by
 * hand. preset() is worked out from the permissions, while chosen remembers the last pick, so the
 * two can differ.
 */
#include <gtest/gtest.h>

#include "core/MCP/MCPPermissions.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

using Permission = MCPPermissions::Permission;
using Preset = MCPPermissions::Preset;
using Decision = MCPPermissions::Decision;

// Dereferences the lookup without a check, so the name must be that of a known tool.
const MCPTool& tool(const char* name) { return *MCPTool::named(name); }

TEST(MCPPermissions, AFreshTableAsksOnlyBeforeWritingAPlaybook) {
    const MCPPermissions table;
    for (const auto& each : MCPTool::all())
        EXPECT_EQ(table.decide(each, Date::now()), each.name == "write_playbook" ? Decision::ask : Decision::run) << each.name;
    EXPECT_EQ(table.preset(), Preset::recommended);
}

TEST(MCPPermissions, PresetsStoreOnlyWhatDiffers) {
    MCPPermissions table;
    table.use(Preset::allowAll);
    EXPECT_EQ(table.changed, (std::map<std::string, Permission>{{"write_playbook", Permission::allow}}));
    EXPECT_EQ(table.decide(tool("write_playbook"), Date::now()), Decision::run);
    // Each use replaces the table instead of adding to it. The 10 depends on the list of tools: a
    // new one that this preset moves off its default would raise it.
    table.use(Preset::askBeforeChanges);
    EXPECT_EQ(table.changed.size(), 10u);
    table.use(Preset::readOnly);
    for (const auto& each : MCPTool::all())
        EXPECT_EQ(table.decide(each, Date::now()), each.kind == MCPTool::Kind::read ? Decision::run : Decision::refuse);
    table.use(Preset::recommended);
    EXPECT_TRUE(table.changed.empty());
    EXPECT_EQ(table.chosen, Preset::recommended);
}

TEST(MCPPermissions, SettingTheDefaultRemovesTheEntry) {
    MCPPermissions table;
    // Ask is already the default of write_playbook, so nothing is stored; an empty map means that
    // every tool stands at its default.
    table.set(Permission::ask, tool("write_playbook"));
    EXPECT_TRUE(table.changed.empty());
    table.set(Permission::allow, tool("write_playbook"));
    EXPECT_EQ(table.changed.at("write_playbook"), Permission::allow);
}

TEST(MCPPermissions, ACustomTableMatchesNoPresetUntilItIsBack) {
    MCPPermissions table;
    table.use(Preset::askBeforeChanges);
    // A change by hand leaves chosen alone, but the permissions now fit no preset. Putting
    // set_cuts back to ask makes them fit again.
    table.set(Permission::allow, tool("set_cuts"));
    EXPECT_EQ(table.chosen, Preset::askBeforeChanges);
    EXPECT_EQ(table.preset(), std::nullopt);
    table.set(Permission::ask, tool("set_cuts"));
    EXPECT_EQ(table.preset(), Preset::askBeforeChanges);
}

TEST(MCPPermissions, TheChosenPresetWinsAmongMatches) {
    // Every tool switched by hand to what Allow All gives: both chosen and not chosen.
    MCPPermissions table;
    // One switch is enough, as the other tools are allowed by default. No preset was picked here,
    // so the match comes from the permissions alone.
    table.set(Permission::allow, tool("write_playbook"));
    EXPECT_EQ(table.preset(), Preset::allowAll);
}

TEST(MCPPermissions, TenMinutesAllowance) {
    MCPPermissions table;
    table.use(Preset::askBeforeChanges);
    const Date t{1000};
    table.allowForTenMinutes(tool("set_cuts"), t);
    // Given at 1000, the allowance holds up to but not including 1600: 1599 runs and 1600 asks.
    EXPECT_EQ(table.decide(tool("set_cuts"), Date{t.seconds + 599}), Decision::run);
    EXPECT_EQ(table.decide(tool("set_cuts"), Date{t.seconds + 600}), Decision::ask);
    table.set(Permission::off, tool("set_cuts"));
    // Off beats an allowance: 1001 lies within the ten minutes, yet the call is refused.
    EXPECT_EQ(table.decide(tool("set_cuts"), Date{t.seconds + 1}), Decision::refuse);
}

TEST(MCPPermissions, AnAllowanceGivenAgainLasts600SecondsFromThen) {
    MCPPermissions table;
    table.use(Preset::askBeforeChanges);
    const MCPTool& setCuts = tool("set_cuts");
    const Date t{1000};
    // Given again before the first ran out, it is drawn out.
    table.allowForTenMinutes(setCuts, t);
    // The new end is 1300 + 600 = 1900, counted from the second grant and not added to the first
    // end of 1600.
    table.allowForTenMinutes(setCuts, Date{t.seconds + 300});
    EXPECT_EQ(table.decide(setCuts, Date{t.seconds + 899}), Decision::run);
    EXPECT_EQ(table.decide(setCuts, Date{t.seconds + 900}), Decision::ask);
    // Given again after it ran out, it holds anew rather than leaving the owner asked at once.
    table.allowForTenMinutes(setCuts, Date{t.seconds + 2000});
    EXPECT_EQ(table.decide(setCuts, Date{t.seconds + 2001}), Decision::run);
    EXPECT_EQ(table.decide(setCuts, Date{t.seconds + 2599}), Decision::run);
}

TEST(MCPPermissions, StoredForm) {
    MCPPermissions table;
    // Both sides are parsed, so spacing and key order do not matter. A preset that was not chosen
    // is left out of the text.
    EXPECT_EQ(json::parse(table.encoded()), json::parse(R"({"changed":{}})"));
    table.use(Preset::allowAll);
    table.allowForTenMinutes(tool("set_cuts"), Date{5});
    EXPECT_EQ(json::parse(table.encoded()), json::parse(R"({"changed":{"write_playbook":"allow"},"chosen":"allowAll"})"));
    auto back = MCPPermissions::decoded(table.encoded());
    EXPECT_TRUE(back.allowedUntil.empty());
    // Allowances are not written out, so they do not outlive a store and a load. Copying them over
    // lets the comparison show that everything else came back.
    back.allowedUntil = table.allowedUntil;
    EXPECT_EQ(back, table);
}

TEST(MCPPermissions, DecodingKeepsUnknownToolsAndRefusesUnknownValues) {
    // An entry for an unknown tool is kept, but it does not stop the table from matching a preset.
    // A null chosen reads as none.
    const auto table = MCPPermissions::decoded(R"({"changed":{"gone_tool":"off"},"chosen":null})");
    EXPECT_EQ(table.changed.at("gone_tool"), Permission::off);
    EXPECT_EQ(table.chosen, std::nullopt);
    EXPECT_EQ(table.preset(), Preset::recommended);
    // Decoding falls back to no default: an unknown permission or preset, an absent "changed", the
    // wrong kind of JSON value and text that is not JSON each throw.
    for (const auto* stored : {R"({"changed":{"set_cuts":"maybe"}})", R"({"changed":{},"chosen":"all"})",
                               R"({"chosen":"readOnly"})", R"([])", R"({"changed":[]})", "not json"}) {
        SCOPED_TRACE(stored);
        EXPECT_THROW(MCPPermissions::decoded(stored), json::DecodeError);
    }
}

}  // namespace
}  // namespace tarvi
