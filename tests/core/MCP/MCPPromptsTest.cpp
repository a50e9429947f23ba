#include <gtest/gtest.h>

#include "core/MCP/MCPPrompts.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

using json::Value;

const std::vector<MCPPrompts::OfferedKit> kits{
    {"look", "Look", "Frames a video.", "give {picked} a look: (say what it should look like). Use {picked}."},
    {"sound", "Sound", "Adds sounds.", "add sounds to {picked}."},
};

TEST(MCPPrompts, OneDescriptorPerKitWithAnOptionalPickedArgument) {
    const auto list = MCPPrompts::list(kits);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], json::parse(R"j({"name":"look","description":"Frames a video.","arguments":[
        {"name":"picked","description":"What to work on: clip tags (C03, C05) or a video's tag (V2)","required":false}]})j"));
}

TEST(MCPPrompts, GetFillsEveryPickedAndLeavesTheGaps) {
    const auto prompt = MCPPrompts::get(json::parse(R"({"name":"look","arguments":{"picked":" V2"}})"), kits);
    ASSERT_TRUE(prompt);
    EXPECT_EQ((*prompt)["description"], "Look");
    EXPECT_EQ((*prompt)["messages"][0]["role"], "user");
    EXPECT_EQ((*prompt)["messages"][0]["content"]["text"],
              "In Tarvi, give  V2 a look: (say what it should look like). Use  V2. Work from words; look at pictures "
              "only where words cannot tell you. Each change is one undo step for me.");
}

TEST(MCPPrompts, AnEmptyOrMissingPickedSaysWhatIHavePicked) {
    for (const auto* params : {R"({"name":"sound","arguments":{"picked":""}})", R"({"name":"sound"})",
                               R"({"name":"sound","arguments":{"picked":3}})"}) {
        SCOPED_TRACE(params);
        EXPECT_EQ((*MCPPrompts::get(json::parse(params), kits))["messages"][0]["content"]["text"],
                  "In Tarvi, add sounds to what I have picked. Work from words; look at pictures only where words "
                  "cannot tell you. Each change is one undo step for me.");
    }
}

TEST(MCPPrompts, UnknownNamesFindNothing) {
    for (const auto* params : {R"({})", R"({"name":"Look"})", R"({"name":1})", R"({"name":"transcribe"})"})
        EXPECT_FALSE(MCPPrompts::get(json::parse(params), kits)) << params;
}

}  // namespace
}  // namespace tarvi
