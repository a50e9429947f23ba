/*
 * Checks the JSON form of the picking rules and samples, and the names their enums are written
 * with. Texts are parsed and decoded through a Reader, and encoded values are decoded again and
 * compared with what went in. Decoding is strict: a missing key, an unknown name or a number that
 * is no byte raises DecodeError instead of falling back to a default.
 */
#include <gtest/gtest.h>

#include "core/Picking/PickRulesJson.h"
#include "core/Picking/SamplesJson.h"
#include "platform/json/Json.h"

namespace tarvi::picking {
namespace {

// The parsed document is kept in a local so that it lives until decoding is done.
PickRules rulesFrom(const std::string& text) {
    const auto document = json::parse(text);
    return decodePickRules(json::Reader(document));
}

// The braces are left off so that a test can add a moves key before closing the object. The values
// must stay equal to those of PickRules(), which the first test compares them with.
constexpr const char* defaults =
    R"("sharpness": 1, "exposure": 1, "steadiness": 1, "least": 0.6, "shortest": 2, "longest": 10, "bridge": 0.5, "voice": "prefer", "loud": "prefer")";

// An absent or null moves key means no rule about moves, while an empty list is a rule that lists
// none. The two must stay distinct, so encoding leaves the key out when there is no rule.
TEST(PickRulesJson, DefaultsAndMoves) {
    EXPECT_EQ(rulesFrom(std::string("{") + defaults + "}"), PickRules());
    EXPECT_FALSE(encode(PickRules()).contains("moves"));
    const PickRules empty = rulesFrom(std::string("{") + defaults + R"(, "moves": []})");
    ASSERT_TRUE(empty.moves);
    EXPECT_TRUE(empty.moves->empty());
    EXPECT_NE(empty, PickRules());
    EXPECT_FALSE(rulesFrom(std::string("{") + defaults + R"(, "moves": null})").moves);
    const PickRules scenery = PickRules::scenery();
    EXPECT_EQ(decodePickRules(json::Reader(encode(scenery))), scenery);
    EXPECT_EQ(rulesFrom(std::string("{") + defaults + R"(, "moves": ["tilt", "still", "pan"]})").moves,
              scenery.moves);
}

TEST(PickRulesJson, RefusesMissingKeysAndUnknownNames) {
    // Only the bridge key is left out here; the rest have their default values.
    EXPECT_THROW(rulesFrom(R"({"sharpness": 1, "exposure": 1, "steadiness": 1, "least": 0.6, "shortest": 2,
                               "longest": 10, "voice": "prefer", "loud": "prefer"})"),
                 json::DecodeError);
    for (const char* bad : {R"("voice": "Prefer")", R"("voice": "maybe")"}) {
        std::string text = std::string("{") + defaults + "}";
        // 17 is the length of the text searched for, quotes, colon and space included. Changing
        // the spacing in the defaults would make the search fail and replace throw out_of_range.
        text.replace(text.find(R"("voice": "prefer")"), 17, bad);
        EXPECT_THROW(rulesFrom(text), json::DecodeError) << bad;
    }
    EXPECT_THROW(rulesFrom(std::string("{") + defaults + R"(, "moves": ["dolly"]})"), json::DecodeError);
}

TEST(SamplesJson, RoundTripsAndRefusesWhatIsNoByte) {
    const Samples samples{2.5, {0, 255}, {1, 2}, {3, 4}, {Samples::Move::mixed, Samples::Move::roll}};
    const auto encoded = encode(samples);
    // The keys come out in alphabetical order, not in the order of the struct's fields.
    EXPECT_EQ(json::dump(encoded, json::Style::compact),
              R"({"exposure":[1,2],"moves":["mixed","roll"],"rate":2.5,"sharpness":[0,255],"steadiness":[3,4]})");
    EXPECT_EQ(decodeSamples(json::Reader(encoded)), samples);
    // The numbers lie just above, just below and between the byte values, so none may be wrapped
    // or rounded into range. The last text lacks moves, which is needed here although the rules
    // may omit it.
    for (const char* bad :
         {R"({"rate": 1, "sharpness": [256], "exposure": [], "steadiness": [], "moves": []})",
          R"({"rate": 1, "sharpness": [-1], "exposure": [], "steadiness": [], "moves": []})",
          R"({"rate": 1, "sharpness": [1.5], "exposure": [], "steadiness": [], "moves": []})",
          R"({"rate": 1, "sharpness": [], "exposure": [], "steadiness": [], "moves": ["Pan"]})",
          R"({"rate": 1, "sharpness": [], "exposure": [], "steadiness": []})"}) {
        const auto document = json::parse(bad);
        EXPECT_THROW(decodeSamples(json::Reader(document)), json::DecodeError) << bad;
    }
}

// Lookup by name is case-sensitive and gives an empty optional for a stranger, which the decoders
// above turn into an error.
TEST(PickingNames, ReadOnlyTheExactNames) {
    EXPECT_EQ(fromRawValue<Samples::Move>("zoom"), Samples::Move::zoom);
    EXPECT_FALSE(fromRawValue<Samples::Move>("Zoom"));
    EXPECT_EQ(fromRawValue<PickRules::Behaviour>("exclude"), PickRules::Behaviour::exclude);
    EXPECT_FALSE(fromRawValue<PickRules::Behaviour>("Exclude"));
    EXPECT_EQ(allCases<Samples::Move>().size(), 6u);
    EXPECT_EQ(allCases<Samples::Move>().front(), Samples::Move::still);
}

}  // namespace
}  // namespace tarvi::picking
