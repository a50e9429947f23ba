#include "platform/sound/RetryDelays.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvi {
namespace {

// The tries for a server start quick, for one being restarted, and grow ever further apart for as
// long as none answers, to a try every quarter of a minute; a server that went or appeared
// brings the quick ones back.
TEST(RetryDelays, TriesGrowApartWhileNoServerAnswersAndStartQuickAgain) {
    RetryDelays delays;
    std::vector<double> waits;
    for (int tried = 0; tried < 10; ++tried) waits.push_back(delays.next());
    EXPECT_EQ(waits, (std::vector<double>{0.1, 0.2, 0.4, 0.8, 1.6, 3.2, 6.4, 12.8, 15, 15}));
    delays.restart();
    EXPECT_EQ(delays.next(), RetryDelays::kFirst);
}

}  // namespace
}  // namespace tarvi
