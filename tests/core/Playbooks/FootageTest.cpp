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
