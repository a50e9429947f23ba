/*
 * Draws particle layers into a 270 × 480 frame and checks the pixels that come out. A layer's JSON
 * is wrapped into a one-layer playbook, its particle text is resolved against the placement's
 * values, and the swarm is rendered to raw pixel words that can be counted or compared whole.
 * Since the words are compared exactly, these tests rely on a swarm being fully decided by its
 * layer, its times and its seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Playbooks/StageParticles.h"
#include "tests/core/Playbooks/StageTesting.h"

namespace tarvi::Stage {
namespace {

namespace Pixel = graphics::Pixel;

testing::LayerScene particleScene(const std::string& layer) {
    return {testing::placed(R"({"name": "P", "layers": [)" + layer + "]}"), testing::smallPlan(270, 480)};
}

graphics::PixelBuffer::Words swarm(const std::string& layer, double held = 1.2, double life = 3) {
    const auto s = particleScene(layer);
    // The text goes through the placement's values first; a layer without one becomes the empty
    // string.
    const std::string text = value(s.placement.book.playbook.layers[0].particles, s.placement).value_or("");
    return particles(text, s.context(held, life), 20).render({0, 0, 270, 480}).pixels();
}

int opaquePixels(const graphics::PixelBuffer::Words& pixels) {
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return Pixel::alpha(p) > 0; }));
}

TEST(StageParticles, CountsAreHeldWithinOneTo200) {
    struct Case {
        std::string layer;
        std::int64_t count;
    };
    // A missing count gives 12, which differs from the lower limit of 1 that 0 and -4 are raised
    // to.
    const Case cases[] = {{R"({"particles": "x", "count": 500})", 200}, {R"({"particles": "x", "count": 0})", 1},
                          {R"({"particles": "x", "count": -4})", 1},    {R"({"particles": "x"})", 12},
                          {R"({"particles": "x", "count": 60})", 60}};
    for (const Case& c : cases) EXPECT_EQ(particleCount(particleScene(c.layer).placement.book.playbook.layers[0]), c.count) << c.layer;
}

TEST(StageParticles, TheSameSeedDrawsTheSameSwarm) {
    const auto a = swarm(R"({"particles": "confetti", "drift": "burst", "count": 40, "seed": 3})");
    EXPECT_GT(opaquePixels(a), 0);
    EXPECT_EQ(swarm(R"({"particles": "confetti", "drift": "burst", "count": 40, "seed": 3})"), a);
    EXPECT_NE(swarm(R"({"particles": "confetti", "drift": "burst", "count": 40, "seed": 4})"), a);
    // A layer without a seed draws exactly as one with seed 7, so changing that default changes
    // every unseeded swarm.
    EXPECT_EQ(swarm(R"({"particles": "confetti", "drift": "burst", "count": 40})"),
              swarm(R"({"particles": "confetti", "drift": "burst", "count": 40, "seed": 7})"));
}

TEST(StageParticles, NothingIsBornAtTheStartUnlessTheLifeIsZero) {
    EXPECT_EQ(opaquePixels(swarm(R"({"particles": "confetti", "drift": "float", "count": 30})", 0, 3)), 0);
    // With a life of 0 the swarm is already visible at 0 seconds, where a life of 3 still shows
    // nothing.
    EXPECT_GT(opaquePixels(swarm(R"({"particles": "confetti", "drift": "float", "count": 30})", 0, 0)), 0);
}

TEST(StageParticles, GlyphTextsWithoutGlyphsDrawNothing) {
    EXPECT_EQ(opaquePixels(swarm(R"({"particles": " , ,", "drift": "float"})", 2, 3)), 0);
    EXPECT_GT(opaquePixels(swarm(R"({"particles": "★, ♥", "drift": "float"})", 2, 3)), 0);
}

TEST(StageParticles, ConfettiPiecesTakeTheConfettiColours) {
    const std::set<std::uint32_t> colours{0xFFFF3B30, 0xFFFFCC00, 0xFF34C759, 0xFF0A84FF, 0xFFFF2D92, 0xFFAF52DE, 0xFFFFFFFF};
    const auto pixels = swarm(R"({"particles": "confetti", "drift": "fall", "count": 50})", 0.6, 0);
    int opaque = 0, confetti = 0;
    for (std::uint32_t p : pixels) {
        // Partly covered edge pixels can't equal a full-alpha entry of the set, so only opaque
        // ones are judged.
        if (Pixel::alpha(p) != 255) continue;
        ++opaque;
        confetti += colours.contains(p) ? 1 : 0;
    }
    // Only where the smoothed edges of two pieces meet may another colour show.
    EXPECT_GT(opaque, 500);
    // Integer arithmetic: 501 opaque pixels give a bound of 450, so at least 451 must match.
    EXPECT_GT(confetti, opaque * 9 / 10);
}

TEST(StageParticles, ABurstStartsFromItsXAndY) {
    // Just after the burst every piece is still near its origin, 20 % across and 80 % down.
    const auto s = particleScene(R"({"particles": "confetti", "drift": "burst", "count": 30, "x": 0.2, "y": 0.8})");
    const graphics::Image image = particles("confetti", s.context(0.01, 0), 10);
    const graphics::Rect e = image.extent();
    // The middle of the swarm's extent is expected near (54, 96): 0.2 × 270 across, and 480 - 384
    // up because image y grows upwards.
    EXPECT_NEAR(e.midX(), 0.2 * 270, 15);
    EXPECT_NEAR(e.midY(), 480 - 0.8 * 480, 15);
}

}  // namespace
}  // namespace tarvi::Stage
