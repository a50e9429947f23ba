/*
 * Checks that a SignalPipe makes signals readable while it lives and puts the earlier handling
 * back when destroyed.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "platform/system/SignalPipe.h"

namespace tarvi {
namespace {

// A signal handler may write an object of this type without undefined behaviour.
volatile std::sig_atomic_t before = 0;
void countBefore(int) { before = before + 1; }

TEST(SignalPipe, ASignalBecomesAByteAndItsHandlingBeforeComesBack) {
    std::signal(SIGUSR1, countBefore);
    {
        const SignalPipe pipe{SIGUSR1};
        ASSERT_GE(pipe.readEnd(), 0);
        EXPECT_FALSE(pipe.drain());
        pipe.wake();
        EXPECT_FALSE(pipe.drain()) << "a wake-up is no signal";
        std::raise(SIGUSR1);
        std::raise(SIGUSR1);
        // raise returns only after the handler has run, so both signals are already in the pipe.
        EXPECT_TRUE(pipe.drain());
        EXPECT_FALSE(pipe.drain()) << "both were read at once";
        // The earlier handler was replaced, not called in addition.
        EXPECT_EQ(before, 0);
    }
    std::raise(SIGUSR1);
    EXPECT_EQ(before, 1);
    std::signal(SIGUSR1, SIG_DFL);
}

TEST(SignalPipe, ASignalIgnoredBeforeStaysIgnored) {
    std::signal(SIGUSR2, SIG_IGN);
    {
        const SignalPipe pipe{SIGUSR2};
        std::raise(SIGUSR2);
        EXPECT_FALSE(pipe.drain());
    }
    std::signal(SIGUSR2, SIG_DFL);
}

}  // namespace
}  // namespace tarvi
