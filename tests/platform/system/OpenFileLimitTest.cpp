/*
 * Checks that raiseOpenFileLimit lifts the process's soft limit on open files to the hard one and
 * leaves the hard one alone.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "platform/system/OpenFileLimit.h"

namespace tarvi {
namespace {

TEST(OpenFileLimit, TheSoftLimitIsRaisedToTheHardOne) {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    if (saved.rlim_max < 2) GTEST_SKIP() << "no room below the hard limit";
    rlimit lowered = saved;
    // With a hard limit of at least 2, half of it is at least 1 and still below it, so there is
    // room to raise.
    lowered.rlim_cur = saved.rlim_max == RLIM_INFINITY ? 1024 : saved.rlim_max / 2;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);

    raiseOpenFileLimit();

    rlimit raised{};
    ::getrlimit(RLIMIT_NOFILE, &raised);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(raised.rlim_cur, saved.rlim_max);
    EXPECT_EQ(raised.rlim_max, saved.rlim_max);
}

}  // namespace
}  // namespace tarvi
