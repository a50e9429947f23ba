/*
 * Checks that colour text is read strictly and that a comma-separated family list becomes a font
 * holding just the installed families.
 */
#include <gtest/gtest.h>

#include "core/Render/Colour.h"
#include "core/Render/Fonts.h"

namespace tarvi {
namespace {

// Hashes are stripped from both ends, then exactly six or eight hex digits must remain. Six give
// an alpha of 1; in eight the last pair is alpha, so 80 is 128 / 255. A sign or a space is not a
// digit.
TEST(Colour, HexReadsSixOrEightDigitsBetweenAnyHashes) {
    using graphics::Rgba;
    const std::pair<const char*, std::optional<Rgba>> cases[] = {
        {"#FF0000", Rgba{1, 0, 0, 1}},
        {"##00FF0080##", Rgba{0, 1, 0, 128 / 255.0}},
        {"ffd60a", Rgba{1, 214 / 255.0, 10 / 255.0, 1}},
        {"FFF", std::nullopt},
        {"GG0000", std::nullopt},
        {"", std::nullopt},
        {"###", std::nullopt},
        {"+FF0000", std::nullopt},
        {"FF 000", std::nullopt},
        {"FF00000", std::nullopt},
    };
    for (const auto& [text, colour] : cases) EXPECT_EQ(Colour::hex(text), colour) << text;
    EXPECT_EQ(Colour::white(), (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(Colour::clear(), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(&Colour::white(), &Colour::white()) << "made once";
}

// The expected lists need DejaVu Sans, DejaVu Serif and Loma installed, and Avenir Next and
// Helvetica Neue absent. Names are trimmed and empty entries skipped.
TEST(Fonts, KeepsInstalledFamiliesInOrderWithTheRoundedFamilyLast) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Avenir Next, Helvetica Neue", {"Quicksand"}},
        {"Avenir Next,\tDejaVu Sans ", {"DejaVu Sans", "Quicksand"}},
        {"Loma,,DejaVu Serif", {"Loma", "DejaVu Serif", "Quicksand"}},
        {"", {"Quicksand"}},
        {"Not A Font", {"Quicksand"}},
    };
    for (const auto& [families, expected] : cases) {
        const type::Font font = Fonts::font(families, 0.4, 30);
        EXPECT_EQ(font.families, expected) << families;
        EXPECT_EQ(font.weight, 0.4);
        EXPECT_EQ(font.size, 30);
    }
}

}  // namespace
}  // namespace tarvi
