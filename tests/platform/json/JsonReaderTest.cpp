/*
 * Checks how parse turns JSON text into a Value, how a Reader over it takes typed members, and how
 * dump writes a Value back. Faults in the text or in a member's type raise DecodeError, while a
 * number JSON cannot express raises EncodeError.
 */
#include <gtest/gtest.h>

#include "platform/json/Json.h"

namespace tarvi::json {
namespace {

TEST(JsonReader, RequiredKeysMustBePresentAndNotNull) {
    const auto doc = parse(R"({"a": 1, "n": null, "list": [{"x": "t"}, {}]})");
    const Reader root(doc);
    EXPECT_EQ(root["a"].integer(), 1);
    EXPECT_THROW(root["n"], DecodeError);
    EXPECT_THROW(root["missing"], DecodeError);
    EXPECT_FALSE(root.optional("n"));
    EXPECT_FALSE(root.optional("missing"));
    // Element 0 has x and passes. Element 1 is an empty object, so the lookup inside the callback
    // throws, and the path joins the outer key, the index and the inner key.
    try {
        root["list"].list([](const Reader& r) { return r["x"].string(); });
        FAIL();
    } catch (const DecodeError& error) {
        EXPECT_EQ(error.path(), "list[1].x");
    }
}

TEST(JsonReader, IntegersAreWholeNumbersOnly) {
    struct Case {
        const char* text;
        bool whole;
    };
    // 3.0 counts as whole because the value decides, not the spelling. 1e300 fits no 64-bit
    // integer, and 18446744073709551615 is 2^64 - 1, beyond the signed 64-bit range.
    for (const auto& [text, whole] : {Case{"3", true}, Case{"-3", true}, Case{"3.0", true}, Case{"3.5", false},
                                      Case{"\"3\"", false}, Case{"true", false}, Case{"1e300", false},
                                      Case{"18446744073709551615", false}}) {
        const auto doc = parse(text);
        if (whole)
            EXPECT_NO_THROW(Reader(doc).integer()) << text;
        else
            EXPECT_THROW(Reader(doc).integer(), DecodeError) << text;
    }
}

TEST(JsonReader, TypesAreNotConverted) {
    const auto doc = parse(R"({"s": "1", "b": 1, "u": "not-an-id", "d": "Zg="})");
    const Reader root(doc);
    EXPECT_THROW(root["s"].number(), DecodeError);
    EXPECT_THROW(root["b"].boolean(), DecodeError);
    EXPECT_THROW(root["u"].uuid(), DecodeError);
    EXPECT_THROW(root["d"].base64(), DecodeError);
    EXPECT_THROW(Reader(parse("[]"))["x"], DecodeError);
}

TEST(JsonParse, EveryFaultOfTheTextIsADecodeError) {
    // One level past the accepted 512, though the brackets balance.
    const std::string deep = std::string(513, '[') + std::string(513, ']');
    for (const std::string& text : {std::string("{\"length\": 1e400}"), std::string("[-1e400]"),
                                   std::string("\"\xff\""), std::string("{\"a\": 1"), deep,
                                   std::string(100'000, '[')}) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_THROW(parse(text), DecodeError);
        EXPECT_FALSE(parseIfValid(text));
    }
}

TEST(JsonParse, NestingUpToTheBoundIsRead) {
    const std::string deepest = std::string(512, '[') + std::string(512, ']');
    EXPECT_NO_THROW(parse(deepest));
    // Brackets inside texts are not nesting.
    const std::string brackets = "\"" + std::string(1000, '[') + "\\\"{\"";
    EXPECT_EQ(parse(brackets), Value(std::string(1000, '[') + "\"{"));
    try {
        // The outer brace is level 1 and the run of braces starts at byte 6, counting from 1, so
        // level 513 opens at byte 5 + 512 = 517.
        parse("{\"a\":" + std::string(600, '{'));
        FAIL();
    } catch (const DecodeError& error) {
        EXPECT_EQ(std::string(error.what()), "nested more than 512 levels deep (at byte 517)");
    }
}

TEST(JsonWriter, SortsKeysKeepsSlashesAndRefusesNonFiniteNumbers) {
    Value v = Value::object();
    v["zeta"] = "a/b";
    v["alpha"] = number(0.5);
    EXPECT_EQ(dump(v, Style::compact), R"({"alpha":0.5,"zeta":"a/b"})");
    EXPECT_THROW(number(std::nan("")), EncodeError);
    EXPECT_THROW(number(INFINITY), EncodeError);
    // The byte 0xFF never occurs in UTF-8, so dump writes U+FFFD in its place instead of throwing.
    Value bad = std::string("ok\xff");
    EXPECT_EQ(dump(bad, Style::compact), "\"ok\xEF\xBF\xBD\"");
    EXPECT_THROW(parse("{"), DecodeError);
}

}  // namespace
}  // namespace tarvi::json
