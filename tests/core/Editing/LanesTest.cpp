/*
 * Checks that overlapping time spans are spread over rows, each on the lowest row free at its
 * start.
 */
#include <gtest/gtest.h>

#include "core/Editing/Lanes.h"

namespace tarvi {
namespace {

TEST(Lanes, SpansGoOnTheFirstFreeRow) {
    struct Case {
        std::vector<TimeRange> spans;
        std::vector<std::size_t> rows;
    };
    // In the fourth case {0, 10} takes row 0, {1, 2} row 1, {5, 6} row 1 again, and {5, 7} row 2.
    for (const auto& [spans, rows] : std::vector<Case>{
             {{}, {}},
             {{{0, 2}, {1, 3}, {2.0004, 4}}, {0, 1, 0}},
             {{{0, 2}, {1.9994, 3}}, {0, 1}},
             {{{5, 6}, {0, 10}, {1, 2}, {5, 7}}, {1, 0, 1, 2}},  // taken by lower bound, answered in input order
             {{{1, 2}, {1, 3}, {1, 4}}, {0, 1, 2}},
         }) {
        EXPECT_EQ(Lanes::assign(spans), rows);
    }
}

}  // namespace
}  // namespace tarvi
