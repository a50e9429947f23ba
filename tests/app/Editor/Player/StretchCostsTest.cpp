#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "app/Editor/Player/StretchCosts.h"

namespace tarvi {
namespace {

using Stretch = BackwardStretches::Stretch;

struct Still {
    std::int64_t read;
    double seconds;
};
struct Drew {
    Stretch stretch;
    std::int64_t read;
    BackwardStretches::Drawn drawn;
};

// 4K footage on two cores: a frame read on the way to a stretch takes 10 ms, a picture drawn
// 20 ms. A still 189 frames past its key picture, then stretches of a group whose key picture is
// frame 501.
const Still kFarStill{189, 1.9};
// 75 frames read to its first picture, then 15 more pictures.
const Drew kFarFromItsKey{{576, 591, 1}, 75, {0.76, 1.06}};

// When the pictures of the next stretch of backward play are expected, from what the still and
// the stretches before took: the clock slows to spread the pictures drawn over that wait, so that
// expecting them early leaves the picture standing for the difference, and late spreads the
// pictures thinner than they come.
TEST(StretchCostsTest, ExpectsTheNextStretchFromWhatTheOnesBeforeTook) {
    struct Case {
        const char* what;
        std::vector<std::variant<Still, Drew>> before;
        Stretch next;
        std::int64_t read;
        double seconds;
    };
    const std::vector<Case> cases = {
        // Only the still is known: each picture is taken to cost a frame read, 0.1 s.
        {"after the still alone", {Still{7, 0.8}}, {38, 40, 1}, 8, 0.9 + 0.2},
        // All pictures, each drawn as well as decoded: 74 after the key picture at 20 ms, not as
        // the 91 frames the stretch before decoded in all.
        {"a stretch from its key picture", {kFarStill, kFarFromItsKey}, {501, 575, 1}, 0, 0.01 + 74 * 0.02},
        // Each picture also reads the frame between.
        {"every second frame from its key picture",
         {kFarStill, kFarFromItsKey},
         {501, 589, 2},
         0,
         0.01 + 44 * 0.03},
        // A stretch one frame past its key picture took 0.18 s to its first picture, the seek to
        // the key picture and decoding it, not 90 ms for each frame read: the next, 161 frames
        // from its key picture, reads them at the still's 10 ms, and its pictures cost what the
        // stretch before took for each of its own.
        {"after a stretch that read hardly any frames",
         {kFarStill, Drew{{502, 590, 2}, 1, {0.18, 0.18 + 44 * 0.04}}},
         {412, 500, 2},
         161,
         162 * 0.01 + 44 * 0.04},
        // A new still is a new place, perhaps in a smaller video, whose frames read at 10 ms: what
        // its pictures cost is learnt again, not taken from the 4K pictures before.
        {"a still after stretches", {kFarStill, kFarFromItsKey, Still{7, 0.08}}, {38, 40, 1}, 8, 0.09 + 0.02},
    };
    for (const Case& c : cases) {
        StretchCosts costs;
        for (const auto& drawn : c.before) {
            if (const auto* still = std::get_if<Still>(&drawn)) costs.still(still->read, still->seconds);
            if (const auto* drew = std::get_if<Drew>(&drawn)) costs.drew(drew->stretch, drew->read, drew->drawn);
        }
        const std::optional<double> expected = costs.expected(c.next, c.read);
        ASSERT_TRUE(expected.has_value()) << c.what;
        EXPECT_NEAR(*expected, c.seconds, 1e-6) << c.what;
    }
}

// Nothing is expected before anything has been drawn.
TEST(StretchCostsTest, ExpectsNothingBeforeAnythingIsDrawn) {
    EXPECT_FALSE(StretchCosts().expected({0, 9, 1}, 0).has_value());
}

}  // namespace
}  // namespace tarvi
