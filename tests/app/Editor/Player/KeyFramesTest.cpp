#include <gtest/gtest.h>

#include "app/Editor/Player/KeyFrames.h"
#include "app/Editor/Player/SourceComposition.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// frames() holds 50 pictures with a key picture every 10: drawing forward from each frame
// answered must decode nothing before it, so each lies at or just after a key picture.
TEST(KeyFramesTest, EachKeyPictureGivesTheFrameThatShowsIt) {
    SourceComposition source = SourceComposition::make(TestMedia::frames());
    const CompositionRenderer renderer(std::move(source.asset), std::move(source.video), std::nullopt, 1);
    const std::vector<std::int64_t> keys = keyFramesOf(renderer);
    ASSERT_EQ(keys.size(), 5u) << testing::PrintToString(keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_GE(keys[i], static_cast<std::int64_t>(10 * i)) << testing::PrintToString(keys);
        EXPECT_LE(keys[i], static_cast<std::int64_t>(10 * i + 3)) << testing::PrintToString(keys);
    }
}

}  // namespace
}  // namespace tarvi
