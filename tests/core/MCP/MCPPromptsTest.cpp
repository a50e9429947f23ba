/*
 * Checks how kits are offered as MCP prompts: list describes those on offer, and get fills one in
 * as a single user message. Most expected texts come from Toolkit, so rewording a kit need not
 * break these tests.
 */
#include <gtest/gtest.h>

#include "core/AI/Kit.h"
#include "core/MCP/MCPPrompts.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

using json::Value;

TEST(MCPPrompts, TheKitsOfferedOverMCPInTableOrder) {
    std::vector<std::string> names;
    for (const auto& prompt : MCPPrompts::list()) names.push_back(prompt["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"describeClips", "fixWords", "ideas", "cutToInstruction", "reviseCuts",
                                               "firstPass", "look", "sound", "makePlaybook"}));
    // 7 is the place of "sound" in the order checked above, so a kit added before it moves this
    // index.
    const auto sound = MCPPrompts::list()[7];
    EXPECT_EQ(sound["description"], Toolkit::kit(KitId::sound).does);
    EXPECT_EQ(sound["arguments"], json::parse(R"j([{"name":"picked","required":false,
        "description":"What to work on: clip tags (C03, C05) or a video's tag (V2)"}])j"));
}

TEST(MCPPrompts, GetFillsInWhatIsPicked) {
    const auto& look = Toolkit::kit(KitId::look);
    const auto prompt = MCPPrompts::get(json::parse(R"({"name":"look","arguments":{"picked":" V2"}})"));
    ASSERT_TRUE(prompt);
    // Here the description is the kit's name, while the list gives what the kit does.
    EXPECT_EQ((*prompt)["description"], look.name);
    ASSERT_EQ((*prompt)["messages"].size(), 1u);
    EXPECT_EQ((*prompt)["messages"][0]["role"], "user");
    EXPECT_EQ((*prompt)["messages"][0]["content"]["type"], "text");
    const std::string text = (*prompt)["messages"][0]["content"]["text"];
    // The picked text goes in as it came, with its leading space.
    EXPECT_EQ(text, look.prompt(" V2"));
    EXPECT_TRUE(text.starts_with("In Tarvi, "));
}

TEST(MCPPrompts, AnEmptyOrMissingPickedSaysWhatIHavePicked) {
    // An empty string, no arguments and a value that is not a string all fall back to the same
    // words instead of failing.
    for (const auto* params : {R"({"name":"sound","arguments":{"picked":""}})", R"({"name":"sound"})",
                               R"({"name":"sound","arguments":{"picked":3}})"}) {
        SCOPED_TRACE(params);
        EXPECT_EQ((*MCPPrompts::get(json::parse(params)))["messages"][0]["content"]["text"],
                  Toolkit::kit(KitId::sound).prompt("what I have picked"));
    }
}

TEST(MCPPrompts, KitsNotOfferedAndOtherNamesFindNothing) {
    // Names must match exactly, so "Look" is not "look". A name that is absent or a number finds
    // nothing and does not throw.
    for (const auto* params : {R"({})", R"({"name":"Look"})", R"({"name":1})", R"({"name":"transcribe"})",
                               R"({"name":"notesFromFrames"})"})
        EXPECT_FALSE(MCPPrompts::get(json::parse(params))) << params;
}

}  // namespace
}  // namespace tarvi
