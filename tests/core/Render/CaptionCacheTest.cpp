/*
 * Checks that caption pictures are drawn once and then served from the cache, and that a fade
 * keeps its opacity within range. Two of the cache tests pass in a drawing function that counts
 * its calls, which tells a hit from a miss. The third lets the cache draw real pictures while four
 * threads ask for them together.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/Render/CaptionCache.h"
#include "core/Render/Renderer.h"
#include "platform/graphics/Generators.h"

namespace tarvi {
namespace {

CaptionPicture::Request numbered(int n) { return {.text = std::to_string(n), .scale = 1, .width = 100}; }

TEST(CaptionCache, DrawsEachRequestOnceAndEmptiesItselfPastFourHundred) {
    std::atomic<int> drawings = 0;
    CaptionCache cache([&](const CaptionPicture::Request&) {
        ++drawings;
        return std::optional(graphics::constantColour({1, 1, 1, 1}).cropped({0, 0, 2, 2}));
    });
    for (int n = 0; n < 401; ++n) ASSERT_TRUE(cache.picture(numbered(n)));
    EXPECT_EQ(cache.size(), 401u) << "the 401st is stored beside the 400 before it";
    EXPECT_TRUE(cache.picture(numbered(7)));
    EXPECT_EQ(drawings, 401) << "a hit draws nothing";
    // The cache already holds 401 entries, more than 400, so this miss clears it before storing
    // its own picture and leaves exactly one.
    cache.picture(numbered(401));
    EXPECT_EQ(cache.size(), 1u) << "the 402nd empties the cache first";
}

TEST(CaptionCache, ADrawingThatGivesNothingIsTriedEveryTime) {
    int drawings = 0;
    CaptionCache cache([&](const CaptionPicture::Request&) {
        ++drawings;
        return std::optional<graphics::Image>();
    });
    EXPECT_FALSE(cache.picture(numbered(1)));
    EXPECT_FALSE(cache.picture(numbered(1)));
    EXPECT_EQ(drawings, 2);
    EXPECT_EQ(cache.size(), 0u);
}

TEST(CaptionCache, ServesRealPicturesToSeveralThreadsAtOnce) {
    CaptionCache cache;
    std::vector<std::thread> threads;
    std::atomic<int> pictures = 0;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // All four threads ask for the same five requests, so 4 × 5 = 20 answers come from 5
            // stored entries.
            for (int n = 0; n < 5; ++n) pictures += cache.picture(numbered(n)).has_value();
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(pictures, 20);
    EXPECT_EQ(cache.size(), 5u);
}

TEST(Renderer, FadeHoldsTheOpacityWithinZeroAndOne) {
    const graphics::Image picture = graphics::constantColour({1, 0.5, 0, 0.8}).cropped({0, 0, 1, 1});
    EXPECT_EQ(Renderer::fade(picture, 1.5).render({0, 0, 1, 1}).pixels(), picture.render({0, 0, 1, 1}).pixels());
    // An opacity of -0.2 counts as 0, which leaves a pixel with no colour and no alpha.
    EXPECT_EQ(Renderer::fade(picture, -0.2).render({0, 0, 1, 1}).at(0, 0), 0u);
    EXPECT_EQ(Renderer::fade(picture, 0.5).extent(), picture.extent());
}

}  // namespace
}  // namespace tarvi
