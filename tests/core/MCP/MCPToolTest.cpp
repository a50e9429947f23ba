/*
 * Pins down the catalogue of tools that MCPTool offers: names, order, kinds, titles and the JSON
 * schemas built from each tool's parameters. Lookup by name gives a pointer into it, or null when
 * nothing matches exactly. Clients see these names and schemas, so a change to the catalogue has
 * to be made here too.
 */
#include <gtest/gtest.h>

#include "core/MCP/MCPTool.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

TEST(MCPTool, TheCatalogueInListingOrder) {
    std::vector<std::string> names;
    for (const auto& tool : MCPTool::all()) names.push_back(tool.name);
    // The order counts as well as the names; the server's tools/list answer is tested to begin and
    // end with the same two tools.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "overview", "read_clips", "search_lines", "read_video", "read_loudness", "list_bookmarks",
                         "what_changed", "list_playbooks", "read_playbook", "playbook_guide", "list_sounds",
                         "describe_clips", "fix_lines", "propose_ideas", "make_video", "set_cuts", "rename_video",
                         "set_shots", "set_captions", "set_sounds", "undo_my_last", "write_playbook"}));
}

TEST(MCPTool, NamedIsExact) {
    // The assertion stops the test on a null pointer before the next line reads the kind through
    // it.
    ASSERT_NE(MCPTool::named("set_cuts"), nullptr);
    EXPECT_EQ(MCPTool::named("set_cuts")->kind, MCPTool::Kind::changeVideos);
    // Neither case nor spaces are forgiven here, unlike the clip and video tags that tools take as
    // arguments.
    EXPECT_EQ(MCPTool::named("Set_Cuts"), nullptr);
    EXPECT_EQ(MCPTool::named(" set_cuts"), nullptr);
}

TEST(MCPTool, KindsGroupTheTools) {
    std::map<MCPTool::Kind, int> counts;
    for (const auto& tool : MCPTool::all()) ++counts[tool.kind];
    // The four counts add up to the 22 tools listed, so a new tool changes one of them.
    EXPECT_EQ(counts, (std::map<MCPTool::Kind, int>{{MCPTool::Kind::read, 11},
                                                     {MCPTool::Kind::changeClips, 2},
                                                     {MCPTool::Kind::changeVideos, 8},
                                                     {MCPTool::Kind::library, 1}}));
    EXPECT_EQ(displayName(MCPTool::Kind::changeClips), "Change Clips");
}

TEST(MCPTool, SchemaOfFixLines) {
    // The schema is nested: an array whose items are objects, each with its own list of required
    // fields, beside the outer list that requires the array itself.
    EXPECT_EQ(MCPTool::named("fix_lines")->listed()["inputSchema"], json::parse(R"({
        "type": "object",
        "properties": {"lines": {"type": "array", "description": "The lines to correct", "items": {
            "type": "object",
            "properties": {"line": {"type": "string", "description": "The line's tag, like C14.03"},
                           "text": {"type": "string", "description": "Its words, corrected"}},
            "required": ["line", "text"]}}},
        "required": ["lines"]})"));
}

TEST(MCPTool, SchemaDetails) {
    // The pointer is used unchecked, so the name must be one from the catalogue.
    const auto schemaOf = [](const char* name) { return MCPTool::schema(MCPTool::named(name)->params); };
    // A list of plain strings has items with a type only, without properties or a description.
    EXPECT_EQ(schemaOf("read_clips")["properties"]["clips"]["items"], json::parse(R"({"type":"string"})"));
    EXPECT_EQ(schemaOf("make_video")["required"], json::parse(R"(["title","cuts"])"));
    for (const auto* name : {"overview", "undo_my_last"})
        EXPECT_EQ(schemaOf(name), json::parse(R"({"type":"object","properties":{},"required":[]})"));
    const auto cuts = schemaOf("make_video")["properties"]["cuts"];
    // Cuts are described alike in the three tools that take them, at the top level in two and
    // inside each idea in the third.
    EXPECT_EQ(schemaOf("set_cuts")["properties"]["cuts"], cuts);
    EXPECT_EQ(schemaOf("propose_ideas")["properties"]["ideas"]["items"]["properties"]["cuts"], cuts);
    EXPECT_EQ(schemaOf("set_sounds")["properties"]["sounds"]["items"]["properties"]["after"],
              json::parse(R"({"type":"number","description":"Seconds after that line starts; 0 when left out"})"));
}

TEST(MCPTool, Titles) {
    EXPECT_EQ(MCPTool::named("undo_my_last")->title(), "Undo My Last");
    EXPECT_EQ(MCPTool::named("read_clips")->title(), "Read Clips");
    // Underscores at the start or in a row give no empty words, so “__a__b” becomes “A B”.
    EXPECT_EQ((MCPTool{"__a__b", "", MCPTool::Kind::read, {}}).title(), "A B");
}

}  // namespace
}  // namespace tarvi
