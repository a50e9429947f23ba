/*
 * Checks how a flag's value is found among the arguments, and that no headless mode is chosen when
 * arguments are missing.
 */
#include <gtest/gtest.h>

#include "app/App/Arguments.h"
#include "app/App/Headless.h"

namespace tarvi {
namespace {

using Args = std::vector<std::string>;

TEST(Arguments, ValueAfterTakesTheFirstOccurrenceUnchanged) {
    EXPECT_EQ(Arguments::value(Args{"tarvi", "--fps", "25", "--fps", "30"}, "--fps"), "25");
    EXPECT_EQ(Arguments::value(Args{"tarvi", "--new", "--summary", "p"}, "--new"), "--summary");
    EXPECT_FALSE(Arguments::value(Args{"tarvi", "--new"}, "--new"));
    EXPECT_FALSE(Arguments::value(Args{"tarvi", "--NEW", "p"}, "--new"));
}

TEST(Headless, NoModeAppliesWithoutEnoughArguments) {
    EXPECT_FALSE(Headless::modeFor(Args{"tarvi"}));
    EXPECT_FALSE(Headless::modeFor(Args{"tarvi", "--new"}));
    // The package stands before the flag, so nothing follows the flag to serve as its argument.
    EXPECT_FALSE(Headless::modeFor(Args{"tarvi", "a.tvproj", "--summary"}));
}

}  // namespace
}  // namespace tarvi
