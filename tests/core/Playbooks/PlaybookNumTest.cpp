/*
 * Tests the numbers a playbook may write: a plain number, a $parameter, or a sum of them.
 * evaluate() works out a sum's text against parameter values, readNumber() reads a value's text,
 * and PlaybookNum keeps the form a field was written in and writes it back that way. The two
 * readers follow different rules, so what one accepts the other may refuse.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Playbooks/PlaybookField.h"
#include "core/Playbooks/PlaybookNum.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

using playbook::evaluate;
using playbook::readNumber;

// Turns a refused field into nullopt so that tests can compare results. The parsing stands outside
// the try, so text that is not JSON fails the test rather than passing as a refusal.
std::optional<PlaybookNum> fieldFrom(const char* json) {
    const auto value = json::parse(json);
    try {
        return PlaybookNum::fromJson(PlaybookField(value, "x"));
    } catch (const PlaybookReadError&) {
        return std::nullopt;
    }
}

TEST(PlaybookNum, SumsResolveAgainstValues) {
    struct Case {
        const char* text;
        PlaybookValues values;
        std::optional<double> expected;
    };
    // Products bind before sums, and equal operators work from the left: 8/2/2 is 2, 1-2-3 is -4.
    // Dividing by zero leaves the dividend, so 1/0 is 1. Blanks are dropped before reading, which
    // makes "1 2" twelve. A leading minus is allowed, but a leading plus, exponents and hex are
    // not.
    const Case cases[] = {
        {"(1-$split)/2", {{"split", "0.5"}}, 0.25},
        {"1-$split/2", {{"split", "0.5"}}, 0.75},
        {"1-$split", {{"split", "0.5"}}, 0.5},
        {"1-$split", {}, std::nullopt},
        {"1-$split", {{"split", "wide"}}, std::nullopt},
        {"$size*0.675+0.0084", {{"size", "0.42"}}, 0.42 * 0.675 + 0.0084},
        {"-(1+2)", {}, -3},
        {"2*-3", {}, -6},
        {"--2", {}, 2},
        {"-2*3", {}, -6},
        {"1/0", {}, 1},
        {"0/0", {}, 0},
        {"1 + 2", {}, 3},
        {"1 2", {}, 12},
        {"1\n+\t2", {}, 3},
        {".5+2.", {}, 2.5},
        {"8/2/2", {}, 2},
        {"1-2-3", {}, -4},
        {"+2", {}, std::nullopt},
        {"1e3", {}, std::nullopt},
        {"2(3)", {}, std::nullopt},
        {"(1", {}, std::nullopt},
        {"1)", {}, std::nullopt},
        {"wide", {}, std::nullopt},
        {"", {}, std::nullopt},
        {"1.2.3", {}, std::nullopt},
        {"$", {}, std::nullopt},
        {"0x10", {}, std::nullopt},
        {"$a.b", {{"a", "1"}}, std::nullopt},
    };
    // With true, a parameter that is missing or whose value is no number fails the whole sum.
    for (const auto& c : cases) EXPECT_EQ(evaluate(c.text, c.values, true), c.expected) << c.text;
}

TEST(PlaybookNum, LooseEvaluationCountsUnknownParametersAsOne) {
    // With false, such a parameter counts as one: 1 - 1 = 0 here, and 1 * 3 = 3 for the value "x"
    // below.
    EXPECT_EQ(evaluate("1-$split", {}, false), 0.0);
    EXPECT_EQ(evaluate("$a*3", {{"a", "x"}}, false), 3.0);
    EXPECT_EQ(evaluate("$a*3", {{"a", "2"}}, false), 6.0);
}

TEST(PlaybookNum, DeepNestingFailsInsteadOfExhaustingTheStack) {
    EXPECT_EQ(evaluate(std::string(100000, '(') + "1" + std::string(100000, ')'), {}, true), std::nullopt);
    // Signs nest like brackets, so a long run of them needs the same depth limit.
    EXPECT_EQ(evaluate(std::string(100000, '-') + "1", {}, true), std::nullopt);
    EXPECT_EQ(evaluate("((((1))))", {}, true), 1.0);
}

TEST(PlaybookNum, ValueTextsReadInTheCLocaleWhole) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // Wider than sums in one way, as "+2", "1e3" and "0x10" are read, and stricter in another, as
    // a blank at either end is refused instead of dropped.
    const Case cases[] = {
        {"0.5", 0.5}, {"-2", -2}, {"+2", 2}, {"1e3", 1000}, {"0x10", 16}, {" 1", std::nullopt},
        {"\t1", std::nullopt}, {"1 ", std::nullopt}, {"", std::nullopt}, {"1,5", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(readNumber(c.text), c.expected) << c.text;
    EXPECT_TRUE(std::isinf(*readNumber("inf")));
    // Tested with isnan because NaN is not equal to itself.
    EXPECT_TRUE(std::isnan(*readNumber("nan")));
    // The literal is split so that the 2 is not read as part of the octal escape. A reader that
    // stopped at the zero byte would wrongly answer 1.
    EXPECT_EQ(readNumber(std::string("1\0" "2", 3)), std::nullopt);
}

TEST(PlaybookNum, ReadsAndWritesItsThreeForms) {
    const auto literal = fieldFrom("0.5");
    ASSERT_TRUE(literal);
    EXPECT_EQ(*literal, PlaybookNum::number(0.5));
    EXPECT_EQ(json::dump(literal->toJson(), json::Style::compact), "0.5");

    const auto text = fieldFrom(R"("0.5")");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, PlaybookNum::sum("0.5"));
    // Both are worth 0.5, but the quoted one stays a sum, so it is written back with its quotes.
    EXPECT_NE(*text, *literal);
    EXPECT_EQ(text->value({}), 0.5);
    EXPECT_EQ(json::dump(text->toJson(), json::Style::compact), R"("0.5")");

    // Blanks around a parameter's name are trimmed and do not come back on writing. Blanks in the
    // parameter's value are not, as " 0.3" below shows.
    const auto param = fieldFrom(R"(" $split\t")");
    ASSERT_TRUE(param);
    EXPECT_EQ(*param, PlaybookNum::param("split"));
    EXPECT_EQ(json::dump(param->toJson(), json::Style::compact), R"("$split")");
    EXPECT_EQ(param->value({{"split", "0.3"}}), 0.3);
    EXPECT_EQ(param->value({{"split", " 0.3"}}), std::nullopt);
    EXPECT_EQ(param->value({}), std::nullopt);

    EXPECT_EQ(*fieldFrom(R"("1-$split")"), PlaybookNum::sum("1-$split"));
    // Names may hold letters beyond ASCII.
    EXPECT_EQ(*fieldFrom(R"("$größe")"), PlaybookNum::param("größe"));
    EXPECT_EQ(*fieldFrom("\"$cafe\u0301\""), PlaybookNum::param("cafe\u0301"));  // the accent belongs to the e
}

TEST(PlaybookNum, RefusesWhatIsNoNumberField) {
    for (const char* json : {R"("+2")", R"("1e3")", "\"2(3)\"", "\"(1\"", "\"1)\"", R"("wide")", R"("")",
                             R"("$a.b")", "true", "null", "[1]", "{}"})
        EXPECT_FALSE(fieldFrom(json)) << json;
    const auto value = json::parse(R"("1-")");
    try {
        PlaybookNum::fromJson(PlaybookField(value, "layers[0].x"));
        // Reached only if nothing was thrown.
        FAIL();
    } catch (const PlaybookReadError& error) {
        // The error carries the path the field was given, so a message can point at the exact
        // place in the playbook.
        EXPECT_EQ(error.path(), "layers[0].x");
        EXPECT_EQ(error.description(), "a number, a $parameter, or a sum of them like 1-$split");
    }
}

}  // namespace
}  // namespace tarvi
