/*
 * Pins how colours pass between text and components from 0 to 1, and how unreadable text and
 * out-of-range numbers end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Window/Inspector/HexColour.h"

namespace tarvi {
namespace {

// Hashes at either end are dropped and digits past the sixth ignored. Text that is not a hex
// number gives white.
TEST(HexColour, ReadsTextsAsTheStoredSixDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"#FF8800", "FF8800"}, {"FF8800", "FF8800"}, {"##ff8800#", "FF8800"}, {"FF8800AA", "FF8800"},
        {"", "FFFFFF"},        {"#", "FFFFFF"},      {"zz0000", "FFFFFF"},     {"12 456", "FFFFFF"},
        // A short form is a small number, not widened.
        {"FFF", "000FFF"}, {"#0a0b0c", "0A0B0C"}, {"-12345", "FFFFFF"}, {"0x1234", "FFFFFF"},
    };
    for (const auto& [text, hex] : cases) EXPECT_EQ(HexColour::read(text).hex(), hex) << text;
}

// 0.5 × 255 = 127.5 is cut to 127, or 7F; 0.999 gives 254, or FE. Not-a-number becomes FF.
TEST(HexColour, WritesComponentsCutTowardZeroAndHeldToTheRange) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::pair<HexColour, const char*> cases[] = {
        {{0.5, 0.5, 0.5}, "7F7F7F"}, {{1, 0, 0}, "FF0000"}, {{1.4, -0.2, 0.999}, "FF00FE"},
        {{nan, inf, -inf}, "FFFF00"},
    };
    for (const auto& [colour, hex] : cases) EXPECT_EQ(colour.hex(), hex) << hex;
}

// Cutting could lose one if byte / 255.0 × 255 landed just under the byte.
TEST(HexColour, EveryByteReadsBackUnchanged) {
    for (int byte = 0; byte < 256; ++byte) {
        const HexColour colour{byte / 255.0, byte / 255.0, byte / 255.0};
        EXPECT_EQ(HexColour::read(colour.hex()), colour) << byte;
    }
}

}  // namespace
}  // namespace tarvi
