#include <gtest/gtest.h>

#include <cmath>

#include "core/Playbooks/Footage.h"
#include "tests/support/TestMedia.h"

namespace tarvi {
namespace {

namespace Pixel = graphics::Pixel;

// The index of the frames() picture shown.
int indexOf(const std::optional<graphics::Image>& picture) {
    if (!picture) return -1;
    return TestMedia::frameIndexOf(static_cast<int>(Pixel::red(picture->render({5, 5, 1, 1}).at(0, 0))));
}

TEST(Footage, ReadsOnWhenRequestsFollowAndStillsOtherwise) {
    Footage footage(TestMedia::frames());
    EXPECT_EQ(footage.length(), 2);
    const auto first = footage.frame(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->extent(), (graphics::Rect{0, 0, 320, 240}));
    EXPECT_EQ(footage.stillCount(), 1u);
    // Playback order: each following request reads forward, no more stills.
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(indexOf(footage.frame(n * 0.04)), n) << n;
    EXPECT_EQ(footage.stillCount(), 1u);
    // A jump back that does not follow the last request is a still; then reading restarts.
    EXPECT_EQ(indexOf(footage.frame(0.4)), 10);
    EXPECT_EQ(footage.stillCount(), 2u);
    EXPECT_EQ(indexOf(footage.frame(0.44)), 11);
    EXPECT_EQ(indexOf(footage.frame(0.48)), 12);
    EXPECT_EQ(footage.stillCount(), 2u);
}

// Decoding forward from the key picture again for each request would cost up to a key interval
// of pictures per picture shown, so playback and skips within reach read on from one start.
TEST(Footage, ForwardRequestsReadOnFromOneStart) {
    Footage footage(TestMedia::frames());
    footage.frame(0);
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(indexOf(footage.frame(n * 0.04)), n) << n;
    EXPECT_EQ(footage.readerStarts(), 1u);
    // 1.2 s ahead of the current frame: still within reading distance.
    EXPECT_EQ(indexOf(footage.frame(1.8)), 45);
    EXPECT_EQ(indexOf(footage.frame(1.84)), 46);
    EXPECT_EQ(footage.readerStarts(), 1u);
}

// The reader holds a frame that may lie after the time asked (a layer that turns back, or a
// step back by a frame): only a time within a hair of that frame is given it.
TEST(Footage, ATimeBeforeTheReadersFrameShowsTheEarlierFrame) {
    const struct {
        double back;
        int index;
    } cases[] = {{0.04, 24}, {0.12, 22}, {0.19, 20}};
    for (const auto& each : cases) {
        Footage footage(TestMedia::frames());
        for (int n = 0; n <= 25; ++n) footage.frame(n * 0.04);
        EXPECT_EQ(indexOf(footage.frame(25 * 0.04 - each.back)), each.index) << each.back;
    }
}

// A phone records sideways and marks how to turn the picture; the footage is shown as it was
// held, as its cut in a video is, whether by still or read on.
TEST(Footage, PhoneFootageStandsUpright) {
    Footage footage(TestMedia::phone());
    for (const double t : {0.0, 0.04, 0.5}) {
        const auto picture = footage.frame(t);
        ASSERT_TRUE(picture) << t;
        ASSERT_EQ(picture->extent(), (graphics::Rect{0, 0, 90, 160})) << t;
        // The stored top left shows at the bottom left.
        const graphics::PixelBuffer pixels = picture->render(picture->extent());
        EXPECT_GT(Pixel::red(pixels.at(5, 154)), 200u) << t;
        EXPECT_LT(Pixel::red(pixels.at(5, 5)), 60u) << t;
        EXPECT_LT(Pixel::red(pixels.at(84, 154)), 60u) << t;
    }
    EXPECT_EQ(footage.readerStarts(), 1u);
}

TEST(Footage, StillsAreCachedByFrameNumber) {
    Footage footage(TestMedia::frames());
    footage.frame(1.5);
    footage.frame(0.5);
    footage.frame(1.52);  // frame number 45, like 1.5
    EXPECT_EQ(footage.stillCount(), 2u);
}

TEST(Footage, KeepsTheLastFrameAfterTheEnd) {
    Footage footage(TestMedia::frames());
    footage.frame(1.8);
    for (double t = 1.84; t < 2.5; t += 0.04) EXPECT_EQ(indexOf(footage.frame(t)), std::min(49, int(std::lround(t * 25)))) << t;
}

TEST(Footage, AFileWithoutPicturesGivesNothing) {
    Footage sound(TestMedia::sound());
    EXPECT_FALSE(sound.frame(0));
    EXPECT_FALSE(sound.frame(0.04));
    EXPECT_NEAR(sound.length(), 2.55, 0.01);
    Footage missing("/nowhere/at/all.mp4");
    EXPECT_FALSE(missing.frame(0));
    EXPECT_EQ(missing.length(), 0);
}

TEST(Footage, NonFiniteTimesDoNotFail) {
    Footage footage(TestMedia::frames());
    footage.frame(std::nan(""));
    footage.frame(INFINITY);
    EXPECT_TRUE(footage.frame(1));
}

}  // namespace
}  // namespace tarvi
