/*
 * Checks the numbers behind a layer's movement: values between keyframes, the entrance and hold
 * motions, how two motions combine, and the blend words. interpolate() takes keys, a member and a
 * time; enter() a word, a progress and the frame's size; hold() a word, a time and a seed. Each
 * answers from its arguments alone, so the order of calls does not matter. Words have to match
 * exactly, case included: an unknown one leaves the layer still, eases smoothly or blends
 * normally.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Playbooks/Playbook.h"
#include "core/Playbooks/StageMotion.h"
#include "platform/graphics/Generators.h"

namespace tarvi::Stage {
namespace {

// x goes from 0.2 to 0.6 within one second. The ease is set on the second key because a key's ease
// shapes the way into it, not out of it.
std::vector<PlaybookKey> twoKeys(std::optional<std::string> ease) {
    PlaybookKey a;
    a.t = 0;
    a.x = 0.2;
    PlaybookKey b;
    b.t = 1;
    b.x = 0.6;
    b.ease = std::move(ease);
    return {a, b};
}

TEST(StageMotion, KeyframesEaseIntoEachKey) {
    struct Case {
        std::optional<std::string> ease;
        double t;
        double x;
    };
    // Smooth is 3t² − 2t³: at 0.25 that is 0.15625, so x is 0.2 + 0.15625 × 0.4 = 0.2625. Snap is
    // 1 − (1 − t)³, which gives 0.578125 there. An unknown word eases like smooth, and times
    // before the first key or after the last hold that key's value.
    const Case cases[] = {
        {std::nullopt, 0.5, 0.4},          {std::nullopt, 0.25, 0.2625},  {std::nullopt, -1, 0.2},
        {std::nullopt, 2, 0.6},            {"linear", 0.25, 0.3},         {"snap", 0.25, 0.2 + 0.578125 * 0.4},
        {"bounce", 6.0 / 11, 0.2 + 0.75 * 0.4}, {"wobbly", 0.25, 0.2625},
    };
    for (const Case& c : cases) {
        const auto x = interpolate(twoKeys(c.ease), &PlaybookKey::x, c.t);
        ASSERT_TRUE(x);
        EXPECT_NEAR(*x, c.x, 1e-12) << c.ease.value_or("smooth") << " at " << c.t;
    }
}

TEST(StageMotion, ValuesAreInterpolatedEachOnTheirOwn) {
    auto keys = twoKeys(std::nullopt);
    // No key sets an opacity, so there is no value, which is not the same as 0 or 1.
    EXPECT_FALSE(interpolate(keys, &PlaybookKey::opacity, 0.5));
    PlaybookKey onlyOpacity;
    onlyOpacity.t = 5;
    onlyOpacity.opacity = 0.3;
    keys.push_back(onlyOpacity);
    // A value set by a single key holds at all times, before that key as well as after it.
    EXPECT_EQ(*interpolate(keys, &PlaybookKey::opacity, 0), 0.3);
    EXPECT_EQ(*interpolate(keys, &PlaybookKey::opacity, 99), 0.3);
    // The key at 5 s has no x and takes no part in x, which still eases between the first two
    // keys.
    EXPECT_NEAR(*interpolate(keys, &PlaybookKey::x, 0.5), 0.4, 1e-12);
}

TEST(StageMotion, TwoKeysAtOneTimeSwitchAtIt) {
    PlaybookKey a;
    a.t = 1;
    a.scale = 2;
    PlaybookKey b = a;
    b.scale = 3;
    const std::vector<PlaybookKey> keys{a, b};
    EXPECT_EQ(*interpolate(keys, &PlaybookKey::scale, 0.5), 2);
    // The shared time is also the earliest one, and up to and including it the first key holds. No
    // time passes between the two keys, so nothing may be divided by their distance.
    EXPECT_EQ(*interpolate(keys, &PlaybookKey::scale, 1), 2);
    EXPECT_EQ(*interpolate(keys, &PlaybookKey::scale, 1.5), 3);
}

TEST(StageMotion, KeysCountInTheOrderOfTheirTimesNotTheList) {
    // x rises 0 → 1 linearly over 0…1 s and falls back to 0.5 by 2 s; the scale keys share one
    // time, so their order in the list says which comes first there.
    const auto key = [](double t, std::optional<double> x, std::optional<double> scale) {
        PlaybookKey k;
        k.t = t;
        k.x = x;
        k.scale = scale;
        k.ease = "linear";
        return k;
    };
    // Putting the keys in order of time has to leave keys of equal time as they are listed, so a
    // stable sort is needed: here scale 3 comes before scale 4.
    const std::vector<PlaybookKey> keys{key(2, 0.5, std::nullopt), key(1, 1, 3), key(0, 0, std::nullopt),
                                        key(1, std::nullopt, 4), key(-1, std::nullopt, 2)};
    const std::pair<double, double> xs[] = {{-1, 0}, {0, 0}, {0.25, 0.25}, {1, 1}, {1.5, 0.75}, {2, 0.5}, {3, 0.5}};
    for (const auto& [t, x] : xs) EXPECT_NEAR(*interpolate(keys, &PlaybookKey::x, t), x, 1e-12) << t;
    // The scale is 2 at −1 s, then 3 and 4 at 1 s. At 0 it is halfway to 3, so 2.5. At 1 s the
    // second of the pair already counts, unlike in the test above, where no earlier key leads up
    // to them.
    const std::pair<double, double> scales[] = {{-2, 2}, {0, 2.5}, {1, 4}, {1.5, 4}};
    for (const auto& [t, scale] : scales) EXPECT_NEAR(*interpolate(keys, &PlaybookKey::scale, t), scale, 1e-12) << t;
}

TEST(StageMotion, BounceLandsAndIsContinuous) {
    EXPECT_EQ(bounce(0), 0);
    // 6/11 is 1.5 / 2.75, the lowest point of the second arc, where the curve touches 0.75.
    EXPECT_DOUBLE_EQ(bounce(6.0 / 11), 0.75);
    EXPECT_NEAR(bounce(1), 1, 1e-12);
    // The curve is pieced together at these three points; a wrong constant in one piece would show
    // as a jump across its joint.
    for (double edge : {1 / 2.75, 2 / 2.75, 2.5 / 2.75}) EXPECT_NEAR(bounce(edge - 1e-9), bounce(edge), 1e-6) << edge;
}

TEST(StageMotion, EntrancesComeInFromTheirSides) {
    // On a 1080 × 1920 frame. Halfway through, the ease-out stands at 1 − 0.5³ = 0.875, so a
    // slide has 1/8 of its way left; the bounce stands at 0.765625.
    struct Case {
        const char* word;
        double p;
        Motion motion;
    };
    // Offsets follow the frame: slides start a full width, 1080, or 0.6 of the height, 1152, away,
    // and a drop half the height, 960, of which 0.234375 or 225 is left halfway. Stamp shrinks by
    // the square of what is left: 1 + 1.4 × 0.8² = 1.896 at 0.2. Fields not given keep the values
    // of a layer at rest.
    const Case cases[] = {
        {"fade", 0, {.opacity = 0}},
        {"fade", 0.5, {.opacity = 0.875}},
        {"pop", 0, {.scale = 0.001, .opacity = 0}},
        {"pop", 0.2, {.scale = 0.7312, .opacity = 0.8}},
        {"pop", 0.5, {.scale = 1.1125}},
        {"zoom", 0, {.scale = 1.6, .opacity = 0}},
        {"zoom", 0.5, {.scale = 1.075, .opacity = 0.875}},
        {"slide-left", 0, {.dx = -1080}},
        {"slide-left", 0.5, {.dx = -135}},
        {"slide-right", 0, {.dx = 1080}},
        {"slide-right", 0.5, {.dx = 135}},
        {"slide-up", 0, {.dy = 1152}},
        {"slide-up", 0.5, {.dy = 144}},
        {"slide-down", 0, {.dy = -1152}},
        {"slide-down", 0.5, {.dy = -144}},
        {"drop", 0, {.dy = -960}},
        {"drop", 0.5, {.dy = -225}},
        {"spin", 0, {.scale = 0.3, .rotation = -180, .opacity = 0}},
        {"spin", 0.5, {.scale = 0.9125, .rotation = -22.5, .opacity = 0.875}},
        {"stamp", 0, {.scale = 2.4, .opacity = 0}},
        {"stamp", 0.2, {.scale = 1.896, .opacity = 0.6}},
        {"stamp", 0.5, {.scale = 1.35}},
        {"wipe", 0, {.reveal = 0}},
        {"wipe", 0.5, {.reveal = 0.875}},
        {"none", 0, {}},
        {"Pop", 0, {}},
        {"slide_left", 0, {}},
    };
    for (const auto& [word, p, motion] : cases) {
        SCOPED_TRACE(std::string(word) + " at " + std::to_string(p));
        const Motion m = enter(word, p, 1080, 1920);
        EXPECT_NEAR(m.dx, motion.dx, 1e-9);
        EXPECT_NEAR(m.dy, motion.dy, 1e-9);
        EXPECT_NEAR(m.scale, motion.scale, 1e-12);
        EXPECT_NEAR(m.rotation, motion.rotation, 1e-9);
        EXPECT_NEAR(m.opacity, motion.opacity, 1e-12);
        EXPECT_NEAR(m.reveal, motion.reveal, 1e-12);
    }
}

TEST(StageMotion, EveryEntranceEndsInPlaceAndHoldsItsEnds) {
    // Runs over the playbook's own list of entrances, so a new word is covered as soon as it is
    // added there.
    for (const auto word : Playbook::enters) {
        SCOPED_TRACE(word);
        const Motion done = enter(word, 1, 1080, 1920);
        EXPECT_NEAR(done.scale, 1, 1e-12);
        EXPECT_NEAR(done.dx, 0, 1e-9);
        EXPECT_NEAR(done.dy, 0, 1e-9);
        EXPECT_NEAR(done.rotation, 0, 1e-9);
        // Opacity and reveal have to be exactly 1, with no rounding left over, while position,
        // scale and rotation may be off by a rounding error.
        EXPECT_EQ(done.opacity, 1);
        EXPECT_EQ(done.reveal, 1);
        EXPECT_EQ(enter(word, 7, 1080, 1920), done);
        EXPECT_EQ(enter(word, -3, 1080, 1920), enter(word, 0, 1080, 1920));
        // NaN slips through an ordinary clamp, so it needs a case of its own; it counts as the
        // start.
        EXPECT_EQ(enter(word, std::nan(""), 1080, 1920), enter(word, 0, 1080, 1920));
    }
    // Pop fades in over its first quarter: 0.8 at 0.2 and full at 0.25, long before it has settled
    // in size.
    EXPECT_EQ(enter("pop", 0.25, 1080, 1920).opacity, 1);
}

TEST(StageMotion, ShakeJumpsTwentyFourTimesASecondPerLayer) {
    const Motion first = hold("shake", 0, 0);
    // Steps are 1/24 s long: 0.03 × 24 = 0.72 is still in step 0, while 0.05 × 24 = 1.2 is in step
    // 1. The seed gives another layer its own jumps at the same moment.
    EXPECT_EQ(hold("shake", 0.03, 0), first);
    EXPECT_NE(hold("shake", 0.05, 0), first);
    EXPECT_NE(hold("shake", 0, 1), first);
    for (double t = 0; t < 3; t += 0.1) {
        const Motion m = hold("shake", t, 2);
        EXPECT_LE(std::abs(m.dx), 18);
        EXPECT_LE(std::abs(m.dy), 18);
        EXPECT_LE(std::abs(m.rotation), 1);
    }
}

TEST(StageMotion, HoldsMoveWhileOn) {
    EXPECT_NEAR(hold("drift", 10, 0).scale, 1.35, 1e-12);
    EXPECT_NEAR(hold("spin", 1.5, 0).rotation, 180, 1e-12);
    // 1 / 4.4 s is a quarter of a swing at 1.1 swings a second, where the sine peaks, so the
    // rotation is the full 5 degrees.
    EXPECT_NEAR(hold("wobble", 1 / 4.4, 0).rotation, 5, 1e-12);
    EXPECT_EQ(hold("none", 3, 0), Motion{});
    EXPECT_EQ(hold("Wobble", 0.2, 0), Motion{});
}

TEST(StageMotion, HoldsGiveTheirExactMotions) {
    struct Case {
        const char* word;
        double t;
        std::int64_t seed;
        Motion motion;
    };
    // The long decimals pin the shake's pseudo-random sequence. Another way of mixing step and
    // seed, or another order of drawing dx, dy and rotation, could stay within the limits tested
    // above and would still change how existing playbooks look.
    const Case cases[] = {
        {"shake", 0, 0, {.dx = 13.567064966659899, .dy = -14.889004493099476, .rotation = 0.88643501478942111}},
        {"shake", 0.5, 3, {.dx = 6.2502597502221366, .dy = 5.2802730680088628, .rotation = -0.19420234294245797}},
        {"float", 0.3, 0, {.dy = 10.501554974826433}},
        {"pulse", 0.2, 0, {.scale = 1.0542896231479613}},
        {"sway", 0.7, 0, {.rotation = 2.4557181268217216}},
    };
    for (const auto& [word, t, seed, motion] : cases) {
        SCOPED_TRACE(std::string(word) + " at " + std::to_string(t));
        const Motion m = hold(word, t, seed);
        EXPECT_NEAR(m.dx, motion.dx, 1e-9);
        EXPECT_NEAR(m.dy, motion.dy, 1e-9);
        EXPECT_NEAR(m.scale, motion.scale, 1e-12);
        EXPECT_NEAR(m.rotation, motion.rotation, 1e-9);
        EXPECT_EQ(m.opacity, 1);
        EXPECT_EQ(m.reveal, 1);
    }
}

TEST(StageMotion, MotionsCombine) {
    const Motion a{1, 2, 2, 10, 0.5, 0.8};
    const Motion b{3, 4, 1.5, 5, 0.5, 0.9};
    // Offsets and rotations add up, scales and opacities multiply, and reveal takes the smaller of
    // the two: 0.8, not 0.8 × 0.9 = 0.72.
    EXPECT_EQ(a.combined(b), (Motion{4, 6, 3, 15, 0.25, 0.8}));
}

TEST(StageMotion, BlendWordsAreExact) {
    const graphics::Image red = graphics::constantColour({1, 0, 0, 1}).cropped({0, 0, 2, 2});
    const graphics::Image grey = graphics::constantColour({0.5, 0.5, 0.5, 1}).cropped({0, 0, 2, 2});
    const auto pixel = [](const graphics::Image& image) { return image.render({0, 0, 1, 1}).at(0, 0); };
    // No word at all is the normal blend, the measure for the words below; "Multiply" with a
    // capital falls back to it.
    const std::uint32_t normal = pixel(blend(red, grey, std::nullopt));
    EXPECT_EQ(pixel(blend(red, grey, std::string("Multiply"))), normal);
    EXPECT_NE(pixel(blend(red, grey, std::string("multiply"))), normal);
    EXPECT_NE(pixel(blend(red, grey, std::string("screen"))), normal);
}

TEST(StageMotion, BlendsGiveTheirExactPixels) {
    // (0.8, 0.2, 0.6) over (0.3, 0.7, 0.5): the backdrop's channels fall on both sides of the
    // half, where overlay and soft light change formula.
    const graphics::Image picture = graphics::constantColour({0.8, 0.2, 0.6, 1}).cropped({0, 0, 2, 2});
    const graphics::Image canvas = graphics::constantColour({0.3, 0.7, 0.5, 1}).cropped({0, 0, 2, 2});
    // Red as an example: multiply gives 0.8 × 0.3 = 0.24, or 0x3d; add gives 1.1, held at 0xff.
    // Overlay doubles the product where the backdrop is below half, 2 × 0.8 × 0.3 = 0.48 or 0x7a,
    // and for green above half takes 1 − 2 × 0.8 × 0.3 = 0.52, or 0x85.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"normal", 0xffcc3399}, {"multiply", 0xff3d244d}, {"screen", 0xffdbc2cc},
        {"overlay", 0xff7a8599}, {"add", 0xffffe6ff},     {"soft", 0xff72938b},
    };
    for (const auto& [word, argb] : cases)
        EXPECT_EQ(blend(picture, canvas, std::string(word)).render({0, 0, 1, 1}).at(0, 0), argb) << word;
}

}  // namespace
}  // namespace tarvi::Stage
