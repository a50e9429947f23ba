#include <gtest/gtest.h>

#include "core/Picking/Heard.h"

namespace tarvi::picking {
namespace {

using Span = Heard::Span;

// Levels at ten per second: quiet at 10, loud at 80 where the pattern says '#'.
Heard heard(std::string_view pattern) {
    Heard out;
    out.rate = 10;
    for (const char c : pattern) out.levels.push_back(c == '#' ? 80 : 10);
    return out;
}

std::vector<std::pair<double, double>> ends(const std::vector<Span>& spans) {
    std::vector<std::pair<double, double>> out;
    for (const auto& span : spans) out.emplace_back(span.lower, span.upper);
    return out;
}

TEST(Heard, UsualInsideASpanOnlyCountsItsLevels) {
    const auto sound = heard("##........");
    EXPECT_EQ(sound.usual(Span{0, 0.2}), 80);
    EXPECT_EQ(sound.usual(Span{0, 1}), 10);
    EXPECT_EQ(sound.usual(Span{5, 9}), 0);  // wholly past the levels
    EXPECT_EQ(sound.usual(Span{0.5, 0.5}), 0);
}

TEST(Heard, LoudWindowsJoinAcrossHalfASecond) {
    // Loud 0.0–0.4, quiet 0.4 s, loud again 0.8–1.2: one stretch.
    EXPECT_EQ(ends(heard("####....####......").loudStretches(Span{0, 1.8}, 10)).size(), 1u);
    // A gap of 0.7 s of quiet samples starts a new stretch.
    EXPECT_EQ(ends(heard("####.......####...").loudStretches(Span{0, 1.8}, 10)).size(), 2u);
}

TEST(Heard, ALoneLoudWindowIsTooShort) {
    EXPECT_TRUE(heard("...#......").loudStretches(Span{0, 1}, 10).empty());
    EXPECT_TRUE(heard("...###....").loudStretches(Span{1, 1}, 10).empty());
    const auto stretches = heard("...####...").loudStretches(Span{0, 1}, 10);
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_NEAR(stretches[0].lower, 0.3, 1e-9);
    EXPECT_NEAR(stretches[0].upper, 0.7, 1e-9);
}

TEST(Heard, PeaksAreEverySampleLoudestFirstInTimeOrder) {
    Heard sound;
    sound.rate = 10;
    sound.levels = {5, 9, 7, 9, 1};
    const auto peaks = sound.peaks(Span{0.1, 10});
    ASSERT_EQ(peaks.size(), 4u);
    EXPECT_EQ(peaks[0], (std::pair<double, std::uint8_t>{0.1, 9}));
    EXPECT_EQ(peaks[1].second, 9);
    EXPECT_NEAR(peaks[1].first, 0.3, 1e-9);
    EXPECT_EQ(peaks[2].second, 7);
    EXPECT_EQ(peaks[3].second, 1);
}

}  // namespace
}  // namespace tarvi::picking
