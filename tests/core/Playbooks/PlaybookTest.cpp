/*
 * Checks how JSON text becomes a Playbook and goes back to text, and what is worked out from it on
 * the way: its lengths, whether it is layered and the kind of each layer. Texts go through read(),
 * and the round trips carry on through toJson() and a compact dump. Where JSON cannot give the
 * value wanted, such as NaN, the Playbook is built directly.
 */
#include <gtest/gtest.h>

#include "core/Playbooks/Playbook.h"
#include "core/Playbooks/PlaybookField.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

Playbook read(const char* text) {
    const auto value = json::parse(text);
    return Playbook::fromJson(PlaybookField(value));
}

TEST(Playbook, DerivesItsLengths) {
    struct Case {
        const char* text;
        double natural, enter, exit;
    };
    // A missing length counts as 3 s and a given one is raised to at least 0.2 s. Enter and exit
    // default to 0.3 s and are capped at half the natural length: "in" 2 of 3 s gives 1.5, and
    // "out" 0.3 of a length raised to 0.2 gives 0.1.
    const Case cases[] = {
        {R"({"name":"x","layers":[]})", 3, 0.3, 0.3},
        {R"({"name":"x","length":0.1,"layers":[]})", 0.2, 0.1, 0.1},
        {R"({"name":"x","length":0,"layers":[]})", 0.2, 0.1, 0.1},
        {R"({"name":"x","timing":{"in":2},"layers":[]})", 3, 1.5, 0.3},
        {R"({"name":"x","length":1,"timing":{"in":0.8},"layers":[]})", 1, 0.5, 0.3},
        {R"({"name":"x","length":0.1,"timing":{"out":0.3},"layers":[]})", 0.2, 0.1, 0.1},
        {R"({"name":"x","timing":{},"layers":[]})", 3, 0.3, 0.3},
    };
    for (const auto& c : cases) {
        const auto playbook = read(c.text);
        EXPECT_DOUBLE_EQ(playbook.naturalLength(), c.natural) << c.text;
        EXPECT_DOUBLE_EQ(playbook.enterLength(), c.enter) << c.text;
        EXPECT_DOUBLE_EQ(playbook.exitLength(), c.exit) << c.text;
    }
    // NaN fails every comparison, so the lower limit has to be written in a way that still yields
    // 0.2 here.
    Playbook odd{.name = "x", .length = std::nan("")};
    EXPECT_EQ(odd.naturalLength(), 0.2);
}

TEST(Playbook, OnlyAGeneratorIsLayered) {
    EXPECT_TRUE(read(R"({"kind":"generator","name":"x","layers":[]})").layered());
    EXPECT_FALSE(read(R"({"kind":"layout","name":"x","layers":[]})").layered());
    EXPECT_FALSE(read(R"({"name":"x","layers":[]})").layered());
}

TEST(Playbook, LayerKindIsTheFirstKindKeyPresent) {
    // Text wins over shape although shape is written first, and an empty text still counts as
    // present.
    const auto playbook = read(R"({"name":"x","layers":[{"shape":"rect","text":"a"},{"sound":"s.wav"},{"x":1},{"text":""}]})");
    EXPECT_EQ(playbook.layers[0].kind(), "text");
    EXPECT_EQ(playbook.layers[1].kind(), "sound");
    EXPECT_EQ(playbook.layers[2].kind(), "");
    EXPECT_EQ(playbook.layers[3].kind(), "text");
}

TEST(Playbook, WritesOnlyWhatIsPresentAndReadsItBack) {
    const Playbook empty{.name = "New"};
    EXPECT_EQ(json::dump(empty.toJson(), json::Style::compact), R"({"layers":[],"name":"New"})");

    // The dump is compared character by character, so the keys stand in sorted order at each
    // level.
    const char* full = R"({"about":"a","captions":"1-$split","cover":true,"id":"i","kind":"layout","layers":[{"blend":"add","bounce":true,"box":"000000","color":"FFFFFF","count":3,"cutout":false,"drift":"rise","effects":["mono"],"fill":true,"from":0.5,"gradient":"000000","h":0.5,"hold":"sway","image":"assets/a.png","in":"pop","key":"00FF00","keys":[{"ease":"snap","opacity":1,"rotation":2,"scale":3,"t":0,"x":0.1,"y":0.2}],"loop":true,"opacity":"$o","out":"fade","outline":"","particles":"a,b","radius":0.1,"rotation":-6,"scale":1.5,"seed":7,"shape":"rect","shot":true,"size":110,"slot":"face","sound":"s.wav","speed":2,"start":1,"style":"bold","text":"t","to":2,"video":"v.mp4","volume":0.5,"w":"$w","x":0.5,"y":"1-$split/2"}],"length":2,"mute":false,"name":"x","params":{"o":{"label":"O","max":1,"min":0,"options":["a"],"type":"number","value":"1"}},"timing":{"in":0.2,"out":0.4},"version":3})";
    const auto playbook = read(full);
    EXPECT_EQ(json::dump(playbook.toJson(), json::Style::compact), full);
    // A key added to PlaybookLayer but not to the text above makes these counts differ.
    EXPECT_EQ(playbook.layers[0].toJson().size(), PlaybookLayer::codingKeys.size());
    EXPECT_EQ(read(json::dump(playbook.toJson(), json::Style::compact).c_str()), playbook);
}

TEST(Playbook, RecordReadingPassesOverUnknownKeys) {
    // In JSON these two are called "in" and "out"; the member names are unknown keys and are
    // dropped like "colour".
    const auto playbook = read(R"({"name":"x","colour":1,"layers":[{"text":"a","enter":"pop","exit":"fade"}]})");
    EXPECT_FALSE(playbook.layers[0].enter);
    EXPECT_FALSE(playbook.layers[0].exit);
    EXPECT_EQ(json::dump(playbook.toJson(), json::Style::compact), R"({"layers":[{"text":"a"}],"name":"x"})");
}

TEST(Playbook, VersionsMakePlaybooksDiffer) {
    Playbook a{.name = "x"};
    Playbook b = a;
    b.version = 2;
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace tarvi
