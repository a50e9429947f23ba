/*
 * Pins the SRT text built from caption cues: entries count from 1, one empty line parts them, none
 * follows the last, and no cues give an empty text.
 */
#include "core/Export/Subtitles.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvi {
namespace {

TEST(Subtitles, EntriesAreNumberedAndApartByOneEmptyLine) {
    const std::vector<CaptionCue> cues = {CaptionCue{.start = 0, .end = 1.5, .text = "A"},
                                          CaptionCue{.start = 1.5, .end = 3.2, .text = "B"},
                                          CaptionCue{.start = 3.2, .end = 4, .text = "C\nD"}};
    EXPECT_EQ(Subtitles::srt(cues),
              "1\n00:00:00,000 --> 00:00:01,500\nA\n\n"
              "2\n00:00:01,500 --> 00:00:03,200\nB\n\n"
              "3\n00:00:03,200 --> 00:00:04,000\nC\nD\n");
    EXPECT_EQ(Subtitles::srt({}), "");
}

// Rounding happens before the split into fields, so 59.9996 s carries over to 00:01:00,000. Half a
// millisecond rounds up, hours may grow past two digits, and NaN or negative times become zero.
TEST(Subtitles, TimesRoundToTheMillisecond) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{3725.5, "01:02:05,500"}, {0.0004, "00:00:00,000"}, {0.0005, "00:00:00,001"},
                 {59.9996, "00:01:00,000"}, {3599.9995, "01:00:00,000"}, {360000, "100:00:00,000"},
                 {std::numeric_limits<double>::quiet_NaN(), "00:00:00,000"}, {-2, "00:00:00,000"}};
    for (const auto& c : cases) EXPECT_EQ(Subtitles::time(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace tarvi
