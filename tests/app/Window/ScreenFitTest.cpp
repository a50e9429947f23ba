/*
 * Checks the arithmetic that places a window's frame in the free area of a screen, on plain
 * rectangles and without a window. One test covers centring, shrinking and moving in, the other
 * the stepping away from corners already taken.
 */
#include <gtest/gtest.h>

#include <QRect>

#include "app/Window/ScreenFit.h"

namespace tarvi {
namespace {

// A laptop's 1366 × 768 less a panel of 32 at the top, and a 1080p screen's whole area.
const QRect laptop(0, 32, 1366, 736);
const QRect fullHd(0, 0, 1920, 1080);

// Centred on 1920 × 1080, 1440 × 922 leaves 480 and 158, half of each before it: 240 and 79. A
// frame past the bottom right ends at the edges: 1920 - 1200 = 720 and 1080 - 700 = 380.
TEST(ScreenFit, AFrameFitsTheFreeAreaCentredOrMovedInFromTheEdgesItCrosses) {
    struct Case {
        const char* what;
        QRect frame;
        QRect free;
        bool centred;
        QRect placed;
    };
    const Case cases[] = {
        {"fits: centred", {0, 0, 1440, 922}, fullHd, true, {240, 79, 1440, 922}},
        {"too big: the whole area", {0, 0, 1440, 922}, laptop, true, laptop},
        {"too wide only: as wide as the area, centred down", {0, 0, 1440, 500}, laptop, true, {0, 150, 1366, 500}},
        {"kept, inside: stays", {100, 100, 1200, 700}, fullHd, false, {100, 100, 1200, 700}},
        {"kept, past the bottom right: moved in", {900, 600, 1200, 700}, fullHd, false, {720, 380, 1200, 700}},
        {"kept, above and left of the area: moved in", {-50, 0, 1200, 600}, laptop, false, {0, 32, 1200, 600}},
        {"kept, bigger than the area: the area", {300, 200, 1600, 1000}, laptop, false, laptop},
    };
    for (const Case& each : cases) EXPECT_EQ(ScreenFit::placed(each.frame, each.free, each.centred), each.placed) << each.what;
}

TEST(ScreenFit, AFrameCascadesFromTheCornersTakenAndStaysInTheArea) {
    const QRect frame(240, 79, 1440, 922);
    EXPECT_EQ(ScreenFit::cascaded(frame, {}, 24, fullHd), frame);
    EXPECT_EQ(ScreenFit::cascaded(frame, {{0, 0}}, 24, fullHd), frame);
    EXPECT_EQ(ScreenFit::cascaded(frame, {{240, 79}}, 24, fullHd), frame.translated(24, 24));
    // Each corner found taken adds a step of 24, so two in a row move the frame by 48.
    EXPECT_EQ(ScreenFit::cascaded(frame, {{240, 79}, {264, 103}}, 24, fullHd), frame.translated(48, 48));
    // A step that would cross the bottom edge starts again at the top left.
    const QRect low(240, 150, 1440, 922);
    // One step would put the bottom at 174 + 922 = 1096, past 1080.
    EXPECT_EQ(ScreenFit::cascaded(low, {{240, 150}}, 24, fullHd), QRect(0, 0, 1440, 922));
}

}  // namespace
}  // namespace tarvi
