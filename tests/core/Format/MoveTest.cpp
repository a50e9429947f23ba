/*
 * Checks the easing curves and the placements a Move gives at some progress, then the JSON form of
 * a Move. A Move goes from one optional placement to another, and its ease name picks the curve
 * applied to the progress. Components of a placement are worked out separately, so one can hold
 * still while another travels. The JSON cases keep a missing placement apart from one with nothing
 * set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Format/Ease.h"
#include "core/Format/MoveJson.h"
#include "support/JsonText.h"

namespace tarvi {
namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

TEST(Ease, NamedCurves) {
    struct Case {
        std::optional<std::string> name;
        double t;
        double eased;
    };
    // With no name the curve is 3t² - 2t³: at 0.3 that is 0.27 - 0.054 = 0.216. Snap fits 1 - (1 -
    // t)³, so 0.5 gives 0.875. Names match by exact case, and an unknown one falls back to the
    // smooth curve, which is why "Linear" also gives 0.216.
    for (const auto& [name, t, eased] : {
             Case{std::nullopt, 0.3, 0.216},
             Case{"linear", 0.3, 0.3},
             Case{"snap", 0.5, 0.875},
             Case{"Linear", 0.3, 0.216},
             Case{"bounce", 0.5, 0.5},
         })
        EXPECT_NEAR(Ease::named(name, t), eased, 1e-12) << name.value_or("<none>");
    for (const std::optional<std::string>& name : {std::optional<std::string>(), std::optional<std::string>("linear"),
                                                   std::optional<std::string>("snap")}) {
        // The curves must start at 0 and end at 1, or a move would miss its end placements.
        EXPECT_DOUBLE_EQ(Ease::named(name, 0), 0);
        EXPECT_DOUBLE_EQ(Ease::named(name, 1), 1);
    }
}

TEST(Move, PlacementAtAProgress) {
    struct Case {
        const char* what;
        Move move;
        double progress;
        Placement expected;
    };
    const Move holding{.from = Placement{.x = 0.2, .y = 0.7}};
    const Move across{.from = Placement{.x = 0.2}, .to = Placement{.x = 0.8}, .ease = "linear"};
    // Progress is clamped to 0 through 1, and not-a-number counts as 0. A component set just in
    // from holds its value. One set just in to starts from a neutral value: scale goes from 1 to 2
    // and is 1.5 halfway, x goes from 0.5 to 0.9 and is 0.7, rotation goes from 0 to 20 and is 10.
    // A component set in neither stays unset.
    for (const auto& [what, move, progress, expected] : {
             Case{"from only, before", holding, -1, Placement{.x = 0.2, .y = 0.7}},
             Case{"from only, after", holding, 5, Placement{.x = 0.2, .y = 0.7}},
             Case{"from only, not a number", holding, notANumber, Placement{.x = 0.2, .y = 0.7}},
             Case{"nothing", Move{}, 0.5, Placement{}},
             Case{"across", across, 0.5, Placement{.x = 0.5}},
             Case{"across, clamped low", across, -0.5, Placement{.x = 0.2}},
             Case{"across, clamped high", across, 1.7, Placement{.x = 0.8}},
             Case{"across, not a number", across, notANumber, Placement{.x = 0.2}},
             Case{"to only", Move{.to = Placement{.scale = 2}, .ease = "linear"}, 0.5, Placement{.scale = 1.5}},
             Case{"independent components",
                  Move{.from = Placement{.y = 0.3}, .to = Placement{.x = 0.9}, .ease = "linear"}, 0.5,
                  Placement{.x = 0.7, .y = 0.3}},
             Case{"smooth rotation", Move{.to = Placement{.rotation = 20}}, 0.5, Placement{.rotation = 10}},
         }) {
        const auto placement = move.placement(progress);
        // Two components match if both are unset or both are within the tolerance. An unset one
        // does not match a zero.
        const auto near = [](const std::optional<double>& a, const std::optional<double>& b) {
            return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 1e-12);
        };
        EXPECT_TRUE(near(placement.x, expected.x) && near(placement.y, expected.y) &&
                    near(placement.scale, expected.scale) && near(placement.rotation, expected.rotation))
            << what;
    }
}

TEST(Move, JsonKeepsAbsentApartFromEmpty) {
    EXPECT_EQ(decodeFrom("{}", decodeMove), Move{});
    const auto withEmptyFrom = decodeFrom(R"({"from":{"x":null}})", decodeMove);
    // The null x reads as unset, but the from placement around it still exists.
    EXPECT_EQ(withEmptyFrom.from, Placement{});
    EXPECT_NE(withEmptyFrom, Move{});
    EXPECT_EQ(json::dump(encode(Move{.to = Placement{.scale = 1.2}}), json::Style::compact), R"({"to":{"scale":1.2}})");
    EXPECT_EQ(json::dump(encode(Move{}), json::Style::compact), "{}");
    EXPECT_THROW(decodeFrom(R"({"from":{"x":"1"}})", decodeMove), json::DecodeError);
    EXPECT_THROW(decodeFrom(R"({"ease":1})", decodeMove), json::DecodeError);
}

}  // namespace
}  // namespace tarvi
