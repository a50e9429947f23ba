#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>

#include "app/Editor/Workers.h"

namespace tarvi {
namespace {

// The end of the process is for good, and its workers keep no other test waiting: the case runs
// in a process of its own.
TEST(WorkersDeathTest, TheProcessEndsWithoutWaitingForAJobThatCannotStop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A job waiting on something nobody will give, as a service that never answers.
            std::promise<void> never;
            const std::shared_future<void> waited = never.get_future().share();
            Workers::pool().start([waited] { waited.wait(); });
            Workers::endWithin(3, std::chrono::milliseconds(100));
            std::_Exit(0);
        },
        testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace tarvi
