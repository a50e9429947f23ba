#include "platform/media/DecodeAhead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "support/TestMedia.h"

namespace tarvi {
namespace {

// TestMedia::frames() runs at 25 fps with a key picture every 0.4 s.
struct Case {
    const char* what;
    std::vector<std::pair<double, double>> asked;  // (seconds, tolerance) in turn
    double shown;                                   // the time of the picture the last answer shows
};

TEST(DecodeAhead, ATolerancePicksTheCheapestPictureWithinIt) {
    const std::vector<Case> cases = {
        {"exactly, the picture showing", {{1.1, 0}}, 1.08},
        {"a key picture inside the window", {{0.85, 0.1}}, 0.8},
        {"the window's first picture after its key", {{1.05, 0.1}}, 0.96},
        {"far ahead, a key picture inside the window rather than reading on", {{0.4, 0}, {1.25, 0.1}}, 1.2},
        {"the picture showing, when near enough ahead", {{1.0, 0}, {1.05, 0.1}}, 1.0},
        {"the picture showing, when near enough behind", {{1.0, 0}, {0.95, 0.1}}, 1.0},
        {"exactly again, once the tolerance is gone", {{1.0, 0.1}, {1.05, 0}}, 1.04},
        {"before the first picture, the first", {{-0.05, 0.1}}, 0},
    };
    for (const Case& c : cases) {
        DecodeAhead pictures(TestMedia::frames());
        std::shared_ptr<const DecodedPicture> answer;
        for (const auto& [seconds, tolerance] : c.asked) answer = pictures.at(seconds, tolerance);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_NEAR(answer->time, c.shown, 1e-3) << c.what;
    }
}

// A seek passes over the pictures nobody sees on its way to the one asked for; the pictures it
// shows must still be decoded from the right references. Going backward every time seeks anew.
TEST(DecodeAhead, EverySeekShowsThePictureOfItsTime) {
    DecodeAhead pictures(TestMedia::frames());
    for (int n = 49; n >= 0; --n) {
        const auto answer = pictures.at(n / 25.0 + 0.01);
        ASSERT_TRUE(answer) << n;
        EXPECT_NEAR(answer->time, n / 25.0, 1e-3) << n;
        const AVFrame& frame = *answer->frame;
        const int luma = frame.data[0][(frame.height / 2) * frame.linesize[0] + frame.width / 2];
        EXPECT_EQ(std::lround((luma - 16) / 4.0), n);
    }
}

}  // namespace
}  // namespace tarvi
