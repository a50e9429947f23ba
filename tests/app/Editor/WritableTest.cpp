/*
 * Builds values that pass writable, then puts a NaN or an infinity into one number at a time and
 * expects the answer to turn false. A Look is tried at several depths, from a shot's zoom to a
 * piece of a caption line; Framing and CaptionStyle are tried on their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "app/Editor/Writable.h"

namespace tarvi {
namespace {

constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();

TEST(Writable, ANonFiniteNumberAnywhereInALookFails) {
    // Fills each optional part that the breaks below reach into, as they index and dereference
    // without checking.
    const auto sample = [] {
        Look look;
        look.shots.push_back(Shot{.zoom = 1.2});
        look.overlays.push_back(Overlay{.playbook = "p", .version = 1, .length = 3});
        look.sounds.push_back(SoundCue{.file = "media/sounds/a.wav"});
        look.captions.lines.push_back(CaptionLine{.pieces = std::vector{CaptionLine::Piece{.text = "a"}}});
        look.captions.style = CaptionStyle{.size = 60};
        look.mix = Mix{};
        return look;
    };
    // The untouched sample has to pass, or the failures below would prove nothing about the broken
    // number.
    EXPECT_TRUE(writable(sample()));
    const std::vector<std::function<void(Look&)>> breaks{
        [](Look& look) { look.shots[0].zoom = nanValue; },
        [](Look& look) { look.shots[0].focus = -std::numeric_limits<double>::infinity(); },
        [](Look& look) { look.overlays[0].length = nanValue; },
        [](Look& look) { look.overlays[0].move = Move{.from = Placement{.scale = nanValue}}; },
        [](Look& look) { look.sounds[0].volume = nanValue; },
        [](Look& look) { look.captions.lines[0].end = nanValue; },
        [](Look& look) { (*look.captions.lines[0].pieces)[0].until = nanValue; },
        [](Look& look) { look.captions.style->y = nanValue; },
        [](Look& look) { look.mix->music = nanValue; },
    };
    for (std::size_t i = 0; i < breaks.size(); ++i) {
        // A fresh look for each break, so that no earlier NaN can cause the failure; the index
        // names the case.
        Look look = sample();
        breaks[i](look);
        EXPECT_FALSE(writable(look)) << i;
    }
}

TEST(Writable, FramingAndStyleNumbersMustBeFinite) {
    EXPECT_TRUE(writable(Framing{}));
    EXPECT_FALSE(writable(Framing{.face = {0.5, 0.5, nanValue, 0.2}}));
    EXPECT_FALSE(writable(Framing{.eyes = Spot{nanValue, 0.3}}));
    EXPECT_TRUE(writable(CaptionStyle{.size = 80}));
    EXPECT_FALSE(writable(CaptionStyle{.size = std::numeric_limits<double>::infinity()}));
}

}  // namespace
}  // namespace tarvi
