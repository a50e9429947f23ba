#include "platform/media/TimeStretch.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Tones.h"

namespace tarvi {
namespace {

// A side's pitch from its rising crossings of zero, over the middle of the samples (the ends of a
// stretch ease in and out).
double pitchOf(const std::vector<float>& samples, int side) {
    const std::size_t frames = samples.size() / TimeStretch::kChannels;
    const std::size_t from = frames / 4;
    const std::size_t to = frames * 3 / 4;
    int crossings = 0;
    for (std::size_t frame = from + 1; frame < to; ++frame)
        if (samples[(frame - 1) * TimeStretch::kChannels + side] < 0 &&
            samples[frame * TimeStretch::kChannels + side] >= 0)
            ++crossings;
    return crossings / (static_cast<double>(to - from) / TimeStretch::kRate);
}

double secondsOf(const std::vector<float>& samples) {
    return static_cast<double>(samples.size() / TimeStretch::kChannels) / TimeStretch::kRate;
}

// Sets the C library's number format to a locale with a decimal comma for as long as it lives (as
// Qt sets it from the environment of a German desktop), where that locale is installed; elsewhere
// the format stays as it was.
class CommaLocale {
public:
    CommaLocale() : before_(std::setlocale(LC_NUMERIC, nullptr)) {
        set_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, before_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool set() const { return set_; }

private:
    std::string before_;
    bool set_ = false;
};

// Sped up by each tempo a player's fast forward uses (and one between), the sound lasts that many
// times less and keeps its pitch on both sides, in a locale that writes numbers with a comma too;
// pushed in pieces as a player reads it, it comes out as long as pushed at once.
TEST(TimeStretchTest, SoundSpedUpKeepsItsPitchOnBothSides) {
    const std::vector<float> tone = twoTones(2.0, 440, 660);
    const CommaLocale german;
    SCOPED_TRACE(german.set() ? "with a decimal comma" : "in the C locale: de_DE.UTF-8 is not installed");
    for (const double tempo : {1.5, 2.0, 4.0, 8.0}) {
        SCOPED_TRACE(tempo);
        TimeStretch stretch(tempo);
        std::vector<float> out;
        constexpr std::size_t kPiece = 2400 * TimeStretch::kChannels;  // 50 ms
        for (std::size_t at = 0; at < tone.size(); at += kPiece) {
            const std::vector<float> ready =
                stretch.push(std::span<const float>(tone).subspan(at, std::min(kPiece, tone.size() - at)));
            out.insert(out.end(), ready.begin(), ready.end());
        }
        // What the stretch holds back is at most a window's worth (a tenth of a second at most).
        EXPECT_NEAR(secondsOf(out), 2.0 / tempo, 0.1);
        EXPECT_NEAR(pitchOf(out, 0), 440, 10);
        EXPECT_NEAR(pitchOf(out, 1), 660, 15);
    }
}

TEST(TimeStretchTest, TakesOnlyTemposFromNormalToTheFastest) {
    for (const double tempo : {0.5, 0.99, 16.5, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()})
        EXPECT_THROW(TimeStretch{tempo}, std::invalid_argument) << tempo;
    EXPECT_NO_THROW(TimeStretch{1});
    EXPECT_NO_THROW(TimeStretch{TimeStretch::kFastest});
}

}  // namespace
}  // namespace tarvi
