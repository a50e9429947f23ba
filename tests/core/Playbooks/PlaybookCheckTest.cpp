/*
 * Pins the exact messages given for a faulty playbook. Checking looks at the parsed JSON and
 * gathers its faults into one Problem, a line for each; decoding checks first, then reads the
 * typed playbook and names the place of a value it cannot read. The two share the work: the check
 * looks at names, parameters and files, and lets values of the wrong type through to the decoder.
 * Several texts appear in both halves to hold that line.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/Playbooks/Playbook.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// Part of the expected message for an unknown field, so a field added to playbooks has to be added
// here too, in alphabetical order.
const char* const fields = "about, captions, cover, id, kind, layers, length, mute, name, params, timing, version";

// The message of the Problem the check throws, or "" when it passes.
std::string checkMessage(std::string_view text, const std::optional<Path>& folder = std::nullopt) {
    // Only a Problem is caught. Any other exception leaves the helper and fails the test, so a
    // parse error cannot pass for a message.
    try {
        Playbook::check(bytesOf(text), folder);
        return "";
    } catch (const Problem& problem) {
        return problem.message();
    }
}

// The decoded playbook is dropped, as only the failure matters here. A Problem from the check
// inside decode comes out the same way as one from reading.
std::string decodeMessage(std::string_view text) {
    try {
        Playbook::decode(bytesOf(text));
        return "";
    } catch (const Problem& problem) {
        return problem.message();
    }
}

// These faults end the check, since nothing further could be looked at: the empty object is told
// about layers but not about its missing name. A list gets a message of its own, while broken text
// and bare values raise DecodeError, so the loop calls the check directly.
TEST(PlaybookCheck, StopsAtOnceForTextThatIsNoPlaybookObject) {
    EXPECT_EQ(checkMessage("[1,2]"), "A playbook is a JSON object.");
    EXPECT_EQ(checkMessage("{}"), "A playbook needs layers, a list.");
    for (const char* text : {"{", "42", "\"a\"", "null", ""})
        EXPECT_THROW(Playbook::check(bytesOf(text), std::nullopt), json::DecodeError) << text;
}

// Faults at the top level come before those in layers, and layers go by index. Within a layer the
// check follows its own order, not that of the text: blend is reported before shape although shape
// is written first.
TEST(PlaybookCheck, ReportsEveryFaultOnItsOwnLineInOrder) {
    struct Case {
        const char* text;
        std::string expected;
    };
    // The names must match the message word for word, order included.
    const std::string enters = "none, fade, pop, zoom, slide-left, slide-right, slide-up, slide-down, drop, spin, stamp, wipe";
    // The last entry stands for a whole family: any effect starting with tint: passes the check,
    // even with no colour after it.
    const std::string effects =
        "mono, sepia, vhs, blur, glow, zoom-blur, invert, pixel, vignette, comic, posterize, bright, dark, saturate, tint:RRGGBB";
    // Some rules are easy to miss. A null text still counts as the layer's one content. Effects
    // take no parameters, so $look is judged as a name, while out looks $exit up in params. In a
    // text, $$ is no reference, and a name used twice is reported twice. A param that is not an
    // object voids the whole params table, so even the well-formed $a counts as undeclared.
    // Numbers where a name belongs, such as an id of 7, pass here and are left to the decoder.
    const Case cases[] = {
        {R"({"name":"x","layers":[]})", ""},
        {R"({"name":"x","colour":1,"layers":[{"text":"a","image":"b"}]})",
         std::string("\u201Ccolour\u201D is not a field of a playbook. Fields: ") + fields +
             ".\nlayers[0] must be exactly one of image, video, text, shape, particles, slot or sound; it is image and text."},
        {R"({"Name":"x","colour":1,"name":"x","layers":[]})",
         std::string("\u201CName\u201D is not a field of a playbook. Fields: ") + fields + ".\n\u201Ccolour\u201D is not a field of a playbook. Fields: " + fields + "."},
        {R"({"name":"x","layers":[{"x":1}]})",
         "layers[0] must be exactly one of image, video, text, shape, particles, slot or sound; it is none."},
        {R"({"name":"x","layers":[{"text":null}]})", ""},
        {R"({"name":"x","layers":[{"text":"a"},{"text":"b","in":"bounce","out":"$exit"}]})",
         "layers[1].in: \u201Cbounce\u201D is not one of " + enters + ".\nlayers[1].out: $exit is not declared in params."},
        {R"({"name":"x","layers":[{"shape":"square","blend":"Normal","hold":"float","drift":"up"}]})",
         "layers[0].blend: \u201CNormal\u201D is not one of normal, multiply, screen, overlay, add, soft.\n"
         "layers[0].shape: \u201Csquare\u201D is not one of rect, round, circle, ring.\n"
         "layers[0].drift: \u201Cup\u201D is not one of rise, fall, burst, float."},
        {R"({"name":"x","layers":[{"text":"a","effects":["tint:FF0000","tint:RRGGBB","tint:","glow"]}]})", ""},
        {R"({"name":"x","layers":[{"text":"a","effects":["Glow","$look"]}]})",
         "layers[0].effects: \u201CGlow\u201D is not one of " + effects + ".\nlayers[0].effects: \u201C$look\u201D is not one of " + effects + "."},
        {R"({"name":"x","layers":[{"text":"a","effects":"glow"}]})", ""},
        {R"({"name":"x","layers":[{"text":"a","keys":[{"t":0},{"t":1},{"t":2},{"t":3,"ease":"ease-in","z":1}]}]})",
         "layers[0].keys[3]: \u201Cz\u201D is not a field of a key.\nlayers[0].keys[3].ease: \u201Cease-in\u201D is not one of smooth, linear, snap, bounce."},
        {R"({"name":"x","params":{"a":{"type":"text"},"b":2},"layers":[{"text":"$a"}]})",
         "layers[0].text: $a is not declared in params."},
        {R"({"name":"x","params":{"a":{"type":"string"},"b":{"type":3},"c":{}},"layers":[{"text":"$a$b$c"}]})",
         "params.a: type \u201Cstring\u201D is not one of text, colour, number, choice, toggle, media."},
        {R"({"id":"a/b","name":"x","layers":[]})", "id: \u201Ca/b\u201D may not contain / or .."},
        {R"({"id":"a..b","name":"x","layers":[]})", "id: \u201Ca..b\u201D may not contain / or .."},
        {R"({"id":7,"name":"x","layers":[]})", ""},
        {R"({"kind":"overlay","name":"x","layers":[]})",
         "kind: \u201Coverlay\u201D is not a kind of playbook; leave it out, or say layout or generator."},
        {R"({"captions":"1-$split","name":"x","layers":[]})", "captions: $split is not declared in params."},
        {R"({"name":"x","layers":[{"text":"$a and $a, $$ and $5 and $_b!"}]})",
         "layers[0].text: $a is not declared in params.\nlayers[0].text: $a is not declared in params.\n"
         "layers[0].text: $5 is not declared in params.\nlayers[0].text: $_b is not declared in params."},
        {R"({"name":"x","layers":[{"text":"a","enter":"pop","exit":"pop"}]})",
         "layers[0]: \u201Center\u201D is not a field of a layer.\nlayers[0]: \u201Cexit\u201D is not a field of a layer."},
        {R"({"name":"x","layers":[{"text":"a"},3]})", ""},
        {R"({"name":"x","layers":{"text":"a"}})", "A playbook needs layers, a list."},
        {R"({"name":"x","layers":[{"text":"a","in":7}]})", ""},
    };
    // The playbook text is printed on failure, because the line number would be the same for all
    // cases.
    for (const auto& c : cases) EXPECT_EQ(checkMessage(c.text), c.expected) << c.text;
}

// Without a folder there is nothing to look in, so the same text passes. A path with a parameter
// in it is skipped, as its file is not known until the parameter has a value.
TEST(PlaybookCheck, TestsFilesOnlyWithAFolder) {
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.path() / "assets");
    // One character is enough: the check asks whether the file exists, not what it holds, and a
    // sound layer may point at this png without complaint.
    std::ofstream(folder.path() / "assets" / "logo.png") << "x";
    const char* text = R"({"name":"x","params":{"e":{"type":"text"}},"layers":[
        {"image":"assets/$e.png"},{"image":"../secret.png"},{"video":"assets/missing.mp4"},
        {"sound":"assets/logo.png"},{"image":"/assets/logo.png"}]})";
    EXPECT_EQ(checkMessage(text), "");
    EXPECT_EQ(checkMessage(text, folder.path()),
              "layers[1].image: ../secret.png climbs out of the playbook.\n"
              "layers[2].video: assets/missing.mp4 is not in the playbook.");
    // A playbook folder that does not exist is no special case; its files are reported as not
    // there.
    EXPECT_EQ(checkMessage(R"({"name":"x","layers":[{"image":"assets/logo.png"}]})", folder.path() / "gone"),
              "layers[0].image: assets/logo.png is not in the playbook.");
}

// The place is a path of keys and list indexes, such as layers[0].keys[2].t. A missing key and a
// null one are told apart. A layer's x accepts a number, a parameter or a sum, but x inside a key,
// and radius, take plain numbers only. A param's value is a text even when its type is number, so
// 0.5 without quotes is refused.
TEST(PlaybookDecode, NamesThePlaceOfAReadingFault) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"layers":[]})", "At name: this is needed."},
        {R"({"name":null,"layers":[]})", "At name: a value is needed."},
        {R"({"name":"x","layers":[null]})", "At layers[0]: a value is needed."},
        {R"({"name":"x","layers":[{"text":"a","x":"1-"}]})", "At layers[0].x: a number, a $parameter, or a sum of them like 1-$split"},
        {R"({"name":"x","params":{"size":{"label":"Size"}},"layers":[]})", "At params.size.type: this is needed."},
        {R"({"name":"x","layers":[{"text":"a","keys":[{"t":0},{"t":1},{"x":1}]}]})", "At layers[0].keys[2].t: this is needed."},
        {R"({"name":"x","layers":[{"text":"a","keys":[{"t":0,"x":"$a"}]}]})", "At layers[0].keys[0].x: expected a number"},
        {R"({"name":"x","params":{"r":{"type":"number"}},"layers":[{"text":"a","radius":"$r"}]})", "At layers[0].radius: expected a number"},
        {R"({"name":"x","layers":[{"text":"a","effects":"glow"}]})", "At layers[0].effects: expected a list"},
        {R"({"name":"x","params":{"a":{"type":"number","value":0.5}},"layers":[]})", "At params.a.value: expected a text"},
        {R"({"id":7,"name":"x","layers":[]})", "At id: expected a text"},
        {R"({"name":"x","version":1.5,"layers":[]})", "At version: expected a whole number"},
        {R"({"name":"x","layers":[{"text":"a","count":2.5}]})", "At layers[0].count: expected a whole number"},
        {R"({"name":"x","layers":[{"text":"a","x":true}]})", "At layers[0].x: expected a text"},
        {R"({"name":"x","colour":1,"layers":[]})", ""},
    };
    for (const auto& c : cases) {
        // Where no exact wording is given, some message is still required, so a decode that
        // succeeds fails the test.
        if (*c.expected)
            EXPECT_EQ(decodeMessage(c.text), c.expected) << c.text;
        else
            EXPECT_NE(decodeMessage(c.text), "") << c.text;  // the check comes first
    }
}

// Covers the places where the decoded form differs from the text: in and out become enter and
// exit, and a null text becomes an absent one.
TEST(PlaybookDecode, ReadsWhatPassesTheCheck) {
    const auto playbook = Playbook::decode(bytesOf(R"({"name":"x","layers":[{"text":null,"w":"$w","x":0.2,"in":"pop","out":"fade"}],
        "params":{"w":{"type":"number","value":"0.5","min":0,"max":1}},"timing":{}})"));
    EXPECT_EQ(playbook.name, "x");
    ASSERT_EQ(playbook.layers.size(), 1u);
    EXPECT_FALSE(playbook.layers[0].text);
    // The parameter is kept as a reference and not replaced by its value of 0.5 while reading.
    EXPECT_EQ(playbook.layers[0].w, PlaybookNum::param("w"));
    EXPECT_EQ(playbook.layers[0].enter, "pop");
    EXPECT_EQ(playbook.layers[0].exit, "fade");
    // An empty timing object gives the same result as the defaults.
    EXPECT_EQ(playbook.timing, Playbook::Timing{});
    // The value stays a text although the param is a number, so turning it into one is left to
    // whoever uses it.
    EXPECT_EQ(playbook.params->at("w").value, "0.5");
}

}  // namespace
}  // namespace tarvi
