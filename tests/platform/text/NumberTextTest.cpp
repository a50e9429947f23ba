/*
 * Checks number formatting and reading against tables of values and texts. The tests for fixed,
 * formatted and read first ask for a locale with a decimal comma, and set the C locale again
 * afterwards so that later tests do not run under it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

#include "platform/text/NumberText.h"

namespace tarvi {
namespace {

TEST(NumberText, ShortestFollowsThePlatformDefaultDoubleText) {
    // Plain notation reaches from 0.0001 to 1e15 here, and whole numbers keep one decimal; 5e-05
    // and 1e16 show the exponent form on either side.
    const std::pair<double, const char*> cases[] = {
        {1, "1.0"},        {0.5, "0.5"},      {5e-05, "5e-05"},        {0.0001, "0.0001"}, {-2.5, "-2.5"},
        {0, "0.0"},        {-0.0, "-0.0"},    {1e15, "1000000000000000.0"}, {1e16, "1e+16"}, {1.25e-7, "1.25e-07"},
        {0.1, "0.1"},      {123.456, "123.456"}, {1.5e300, "1.5e+300"}, {100, "100.0"},
        {std::numeric_limits<double>::infinity(), "inf"}, {NAN, "nan"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(NumberText::shortest(value), text) << text;
}

TEST(NumberText, FixedRoundsLikePrintfAndIgnoresTheProcessLocale) {
    // A locale with a decimal comma must not leak in.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // 2.25 is an exact tie and goes to the even digit, 2.2, while 0.05 is stored slightly above
    // its half and gives 0.1. A negative digit count acts as zero.
    const std::tuple<double, int, const char*> cases[] = {
        {2.25, 1, "2.2"}, {0.05, 1, "0.1"}, {1234.5678, 2, "1234.57"}, {0.5, 0, "0"}, {-0.04, 1, "-0.0"}, {3, 1, "3.0"}, {1.5, -2, "2"},
    };
    for (const auto& [value, digits, text] : cases) EXPECT_EQ(NumberText::fixed(value, digits), text) << text;
    std::setlocale(LC_NUMERIC, "C");
    // A sign, 309 digits, the point and 40 decimals: the 500 asked for are cut to 40.
    EXPECT_EQ(NumberText::fixed(-1.7976931348623157e308, 500).size(), 1 + 309 + 1 + 40u);
}

TEST(NumberText, FormattedAppliesOneFixedPointConversion) {
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // Only the first conversion takes the value, and a second stays as written. A format without a
    // usable one, such as %d, comes back unchanged.
    const std::tuple<const char*, double, const char*> cases[] = {
        {"%.2f", 0.5, "0.50"},        {"%.0f", 2.5, "2"},          {"%.1f s", 12.25, "12.2 s"}, {"$%.3f", 0.0125, "$0.013"},
        {"%f", 1, "1.000000"},        {"%+.1f", 3, "+3.0"},        {"%+.1f", -3, "-3.0"},       {"%.0f%%", 40, "40%"},
        {"%.1f and %.1f", 1, "1.0 and %.1f"}, {"%d", 1, "%d"},     {"50%", 1, "50%"},           {"%.", 1, "%."},
        {"", 1, ""},                  {"%.1f", NAN, "nan"},
    };
    for (const auto& [format, value, text] : cases) EXPECT_EQ(NumberText::formatted(format, value), text) << format;
    std::setlocale(LC_NUMERIC, "C");
}

TEST(NumberText, ReadTakesOnlyAWholeLocaleFreeNumber) {
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // A comma is refused both as decimal and as grouping mark, and an overflowing 1e400 gives no
    // value rather than infinity.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"12.5", 12.5}, {"-3", -3.0}, {"+3", 3.0}, {"1e-2", 0.01}, {"2E3", 2000.0}, {".5", 0.5}, {"5.", 5.0},
        {"12,5", std::nullopt}, {"1,000", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
        {"", std::nullopt}, {"+", std::nullopt}, {"+-1", std::nullopt}, {"--1", std::nullopt}, {"abc", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"-infinity", std::nullopt}, {"1e400", std::nullopt},
        {"0x10", std::nullopt}, {"1e", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(NumberText::read(text), value) << text;
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace tarvi
