/*
 * Pins the order naturalLess gives: digit runs compare by value, so track 2 precedes Track 10, and
 * Ämter sorts among the a's.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/NaturalOrder.h"

namespace tarvi {
namespace {

TEST(NaturalOrder, ComparesNumbersByValueAndIgnoresCase) {
    std::vector<std::string> names{"Track 10", "track 2", "Track 1", "b", "A", "Ämter", "a", "Zebra", ""};
    std::sort(names.begin(), names.end(), [](const auto& x, const auto& y) { return naturalLess(x, y); });
    EXPECT_EQ(names, (std::vector<std::string>{"", "A", "a", "Ämter", "b", "Track 1", "track 2", "Track 10", "Zebra"}));
    // std::sort needs a strict order, in which a name is not less than itself.
    EXPECT_FALSE(naturalLess("x", "x"));
    EXPECT_TRUE(naturalLess("Clap 2.wav", "Clap 10.wav"));
}

}  // namespace
}  // namespace tarvi
