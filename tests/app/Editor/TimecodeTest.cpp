#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/Editor/Timecode.h"

namespace tarvi {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nanSeconds = std::numeric_limits<double>::quiet_NaN();

TEST(Timecode, Clock) {
    const std::pair<double, std::string> cases[] = {
        {0, "0:00"},       {59.999, "0:59"},   {3599.9, "59:59"}, {3600, "1:00:00"},
        {90061, "25:01:01"}, {-5, "0:00"},     {nanSeconds, "0:00"},     {infinity, "0:00"},
        {1e300, "0:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Timecode::clock(seconds), text) << seconds;
}

TEST(Timecode, Fine) {
    const std::pair<double, std::string> cases[] = {
        {61.239, "1:01.23"}, {0.999, "0:00.99"}, {-1, "0:00.00"}, {3725.5, "62:05.50"}, {infinity, "0:00.00"},
        {1e17, "0:00.00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Timecode::fine(seconds), text) << seconds;
}

TEST(Timecode, Frames) {
    struct Case {
        double seconds;
        double rate;
        std::string text;
    };
    const Case cases[] = {
        {1.5, 29.97, "00:00:01:15"},
        {3661.5, 25, "01:01:01:12"},
        {1.16, 25, "00:00:01:04"},  // on a frame boundary: frame 29, not 28
        {0.5, 0, "00:00:00:00"},
        {0.5, 0.4, "00:00:00:00"},
        {1.0 / 3.0, 2.5, "00:00:00:01"},  // 2.5 counts as 3
        {2, nanSeconds, "00:00:02:00"},
        {2, infinity, "00:00:00:00"},
        {2, 1e300, "00:00:00:00"},
        {infinity, 30, "00:00:00:00"},
        {1e18, 30, "00:00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Timecode::frames(c.seconds, c.rate), c.text) << c.seconds << " at " << c.rate;
}

}  // namespace
}  // namespace tarvi
