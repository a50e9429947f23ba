#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/Editor/Player/RunPacer.h"
#include "app/Support/FakeClock.h"

namespace tarvi {
namespace {

constexpr double kFrame = 1.0 / 30;

// A run at normal speed whose every drawing takes `drawing` seconds of the clock, its pictures
// painted as a player paints them: each once it is drawn and due. The painted picture must keep
// changing with the clock, each the frame due when it is painted, however slow the drawing.
TEST(RunPacerTest, ALateDrawingNeverFreezesThePaintedPicture) {
    for (const double drawing : {0.5 * kFrame, 2.5 * kFrame, 4.2 * kFrame}) {
        FakeClock clock;
        RunPacer pacer(kFrame, 1);
        std::optional<std::int64_t> drawn;
        double paintedAt = 0;
        double longestStill = 0;
        std::vector<std::int64_t> painted;
        for (int i = 0; i < 120; ++i) {
            // With a few frames drawn ahead, drawing waits until the first of them is shown.
            if (drawn) clock.advance(std::max(0.0, static_cast<double>(*drawn - 2) * kFrame - clock.now()));
            const double playhead = clock.now();
            const std::int64_t k = drawn ? pacer.next(*drawn, playhead) : 0;
            clock.advance(drawing);
            pacer.drew(clock.now() - playhead);
            drawn = k;
            // Drawn early, it waits until it is due; drawn late, it is painted at once.
            const double paint = std::max(clock.now(), static_cast<double>(k) * kFrame);
            if (i >= 30) {
                // Frames are dropped evenly: the steps between the frames drawn are as even as
                // whole frames allow.
                const double pace = std::max(1.0, drawing / kFrame);
                const auto step = static_cast<double>(k - painted.back());
                EXPECT_TRUE(step >= std::floor(pace) && step <= std::ceil(pace))
                    << "drawing " << drawing << ": from frame " << painted.back() << " to " << k;
                EXPECT_LE(std::abs(paint - static_cast<double>(k) * kFrame), kFrame + 1e-9)
                    << "drawing " << drawing << ": frame " << k << " painted at " << paint;
                longestStill = std::max(longestStill, paint - paintedAt);
            }
            paintedAt = paint;
            painted.push_back(k);
        }
        EXPECT_LE(longestStill, drawing + kFrame) << "drawing " << drawing;
    }
}

}  // namespace
}  // namespace tarvi
