#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "platform/text/NumberText.h"

namespace tarvi {
namespace {

TEST(NumberText, ShortestFollowsThePlatformDefaultDoubleText) {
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
    const std::tuple<double, int, const char*> cases[] = {
        {2.25, 1, "2.2"}, {0.05, 1, "0.1"}, {1234.5678, 2, "1234.57"}, {0.5, 0, "0"}, {-0.04, 1, "-0.0"}, {3, 1, "3.0"}, {1.5, -2, "2"},
    };
    for (const auto& [value, digits, text] : cases) EXPECT_EQ(NumberText::fixed(value, digits), text) << text;
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(NumberText::fixed(-1.7976931348623157e308, 500).size(), 1 + 309 + 1 + 40u);
}

}  // namespace
}  // namespace tarvi
