#include "platform/media/SoundLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvi {
namespace {

constexpr int kRate = 48000;

// Interleaved stereo: a 440 Hz sine of `left` on the left, of `right` on the right.
std::vector<float> sines(double left, double right, int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        const double wave = std::sin(2 * M_PI * 440 * i / kRate);
        out.push_back(static_cast<float>(left * wave));
        out.push_back(static_cast<float>(right * wave));
    }
    return out;
}

float peakOf(const std::vector<float>& samples, std::size_t from = 0) {
    float peak = 0;
    for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

TEST(SoundLimiter, AMixWithinFullScalePassesUnchanged) {
    SoundLimiter limiter(kRate);
    const std::vector<float> mix = sines(1.0, -0.5, kRate / 10);
    std::vector<float> limited = mix;
    limiter.apply(limited);
    EXPECT_EQ(limited, mix);
}

TEST(SoundLimiter, ASumPastFullScaleIsLoweredOnBothSidesAndThenLeftAlone) {
    SoundLimiter limiter(kRate);
    // A tenth of a second 6 dB too loud on the left, then a quiet tone long after the release.
    std::vector<float> loud = sines(2.0, 0.5, kRate / 10);
    limiter.apply(loud);
    EXPECT_LE(peakOf(loud), 1.0F);
    // Lowered, not clipped: the wave keeps its shape, halved on both sides once the first peak
    // has passed.
    const std::size_t afterFirstPeak = 2 * kRate / 440;
    for (std::size_t i = afterFirstPeak; i < loud.size(); i += 2) {
        EXPECT_NEAR(loud[i], 4 * loud[i + 1], 1e-5) << i;
    }
    EXPECT_NEAR(peakOf(loud, afterFirstPeak), 1.0F, 0.01F);

    const std::vector<float> quiet = sines(0.5, 0.5, kRate);
    std::vector<float> limited = quiet;
    limiter.apply(limited);
    // The gain climbs back: still lowered at the tone's first crest, whole after the release.
    const std::size_t crest = 2 * (kRate / 440 / 4);
    EXPECT_LT(limited[crest], 0.6F * quiet[crest]);
    const auto released = static_cast<std::size_t>(2 * SoundLimiter::kRelease * kRate);
    EXPECT_TRUE(std::equal(limited.begin() + static_cast<std::ptrdiff_t>(released), limited.end(),
                           quiet.begin() + static_cast<std::ptrdiff_t>(released)));
}

// The preview reads the mix in short pieces and the export in long ones: both hear the same.
TEST(SoundLimiter, AMixLimitedInPiecesIsLimitedAsAWhole) {
    const std::vector<float> mix = sines(1.6, 1.2, kRate / 2);
    std::vector<float> whole = mix;
    SoundLimiter(kRate).apply(whole);
    std::vector<float> pieces = mix;
    SoundLimiter limiter(kRate);
    for (std::size_t at = 0; at < pieces.size(); at += 2 * 997)
        limiter.apply(std::span<float>(pieces).subspan(at, std::min<std::size_t>(2 * 997, pieces.size() - at)));
    EXPECT_EQ(pieces, whole);
}

}  // namespace
}  // namespace tarvi
