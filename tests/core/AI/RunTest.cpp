/*
 * Pins two text forms: the kit names, in the order allCases lists them, and the JSON of a run,
 * both written and read back, with the inputs its decoder must refuse.
 */
#include <gtest/gtest.h>

#include "core/AI/RunJson.h"
#include "support/JsonText.h"

namespace tarvi {
namespace {

TEST(Run, KitIdsAreTheirCaseNamesInOrder) {
    std::vector<std::string> texts;
    for (const auto kit : allCases<KitId>()) texts.emplace_back(rawValue(kit));
    EXPECT_EQ(texts, (std::vector<std::string>{"transcribe", "describeClips", "notesFromFrames", "fixWords", "ideas",
                                               "cutToInstruction", "reviseCuts", "firstPass", "look", "sound",
                                               "makePlaybook"}));
}

TEST(Run, JsonForm) {
    const tarvi::Run run{.at = Date{12.5}, .by = Run::By::mcp};
    EXPECT_EQ(json::dump(encode(run), json::Style::compact), R"({"at":12.5,"by":"mcp"})");
    // A null "with" reads as an absent one.
    EXPECT_EQ(decodeFrom(R"({"at":12.5,"by":"mcp","with":null})", decodeRun), run);
    const auto withModel = decodeFrom(R"({"at":1,"by":"app","with":"vendor/model"})", decodeRun);
    EXPECT_EQ(withModel.with, "vendor/model");
    EXPECT_NE(withModel, (tarvi::Run{.at = Date{1}, .by = Run::By::app}));
    // Refused in turn: no "at", no "by", a "by" in the wrong letter case, and an "at" given as a
    // string.
    for (const char* text : {R"({"by":"app"})", R"({"at":1})", R"({"at":1,"by":"App"})", R"({"at":"1","by":"app"})"})
        EXPECT_THROW(decodeFrom(text, decodeRun), json::DecodeError) << text;
}

}  // namespace
}  // namespace tarvi
