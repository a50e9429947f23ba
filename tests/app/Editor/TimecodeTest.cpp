/*
 * Tables of times and the texts they must give in three formats: a clock, minutes with hundredths,
 * and hours to frames. Parts of a unit are cut off, negative finite times show as zero, and a time
 * that is not finite or too large to count exactly shows a dash.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/Editor/Timecode.h"

namespace tarvi {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nanSeconds = std::numeric_limits<double>::quiet_NaN();
// The first count of units a double no longer holds every whole number beside.
constexpr double inexact = 9007199254740992.0;

// Hours appear from 3600 s and do not wrap at a day: 90061 is 25 × 3600 + 60 + 1, so 25:01:01.
TEST(Timecode, Clock) {
    const std::pair<double, std::string> cases[] = {
        {0, "0:00"},          {59.999, "0:59"},     {3599.9, "59:59"},   {3600, "1:00:00"},
        {90061, "25:01:01"},  {108000, "30:00:00"}, {-5, "0:00"},        {nanSeconds, "—"},
        {infinity, "—"},      {-infinity, "—"},     {1e308, "—"},        {inexact, "—"},
        {inexact - 1, "2501999792983:36:31"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Timecode::clock(seconds), text) << seconds;
}

// Minutes run on past 59 here: 3725.5 s is 62:05.50. The limit applies to the count of hundredths,
// so it is reached at a hundredth of the clock's limit.
TEST(Timecode, Fine) {
    const std::pair<double, std::string> cases[] = {
        {61.239, "1:01.23"}, {0.999, "0:00.99"}, {-1, "0:00.00"}, {3725.5, "62:05.50"},
        {infinity, "—"},     {nanSeconds, "—"},         {1e17, "—"},     {inexact / 100, "—"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Timecode::fine(seconds), text) << seconds;
}

// The rate counts as a whole number of at least 1: 29.97 counts as 30, so 1.5 s is 45 frames, or
// one second and 15 frames. A rate of 0.4 leaves 0.5 s short of its first frame. A rate that is
// not a number still gives a time, while an infinite one gives a dash.
TEST(Timecode, Frames) {
    struct Case {
        double seconds;
        double rate;
        std::string text;
    };
    const Case cases[] = {
        {1.5, 29.97, "00:00:01:15"},
        {3661.5, 25, "01:01:01:12"},
        {108000, 30, "30:00:00:00"},
        {1.16, 25, "00:00:01:04"},  // on a frame boundary: frame 29, not 28
        {0.5, 0, "00:00:00:00"},
        {0.5, 0.4, "00:00:00:00"},
        {1.0 / 3.0, 2.5, "00:00:00:01"},  // 2.5 counts as 3
        {-3, 30, "00:00:00:00"},
        {2, nanSeconds, "00:00:02:00"},
        {2, infinity, "—"},
        {2, 1e300, "—"},
        {infinity, 30, "—"},
        {nanSeconds, 30, "—"},
        {1e308, 30, "—"},
        {1.5e16, 30, "—"},
        {1e15, 30, "—"},  // whole seconds still, but too many frames to count exactly
    };
    for (const auto& c : cases) EXPECT_EQ(Timecode::frames(c.seconds, c.rate), c.text) << c.seconds << " at " << c.rate;
}

}  // namespace
}  // namespace tarvi
