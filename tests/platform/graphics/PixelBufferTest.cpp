/*
 * Checks the smallest box around the nonzero pixels of a buffer, using a table of marked positions
 * and expected boxes on a 10 by 6 buffer.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/graphics/PixelBuffer.h"

namespace tarvi::graphics {
namespace {

TEST(PixelBuffer, InkBoxHoldsEveryPixelThatIsNotZero) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> marked;
        std::uint32_t pixel;
        PixelBox expected;
    };
    // Right and bottom are exclusive: marks at (9, 0), (2, 4) and (5, 5) span columns 2 to 9 and
    // rows 0 to 5, giving {2, 0, 10, 6}.
    const Case cases[] = {
        {"clear", {}, 0, PixelBox{}},
        {"one pixel", {{7, 3}}, 0xFF102030, {7, 3, 8, 4}},
        // Additive layers carry colour without alpha: that shows too.
        {"colour without alpha", {{0, 5}}, 0x00400000, {0, 5, 1, 6}},
        {"far apart", {{9, 0}, {2, 4}, {5, 5}}, 0x80808080, {2, 0, 10, 6}},
        {"corners", {{0, 0}, {9, 5}}, 0xFFFFFFFF, {0, 0, 10, 6}},
    };
    for (const Case& c : cases) {
        PixelBuffer pixels(10, 6);
        for (const auto& [x, y] : c.marked) pixels.at(x, y) = c.pixel;
        EXPECT_EQ(inkBox(pixels), c.expected) << c.name;
    }
    EXPECT_TRUE(inkBox(PixelBuffer()).isEmpty());
}

}  // namespace
}  // namespace tarvi::graphics
