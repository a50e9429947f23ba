/*
 * Checks that bytesWaiting sees unread bytes without consuming them, on a connected socket pair
 * where one end writes and the other is asked.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/system/SocketPeek.h"

namespace tarvi {
namespace {

TEST(SocketPeek, TellsOfBytesWaitingWithoutTakingThem) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    EXPECT_FALSE(bytesWaiting(ends[1]));
    ASSERT_EQ(::write(ends[0], "ab", 2), 2);
    EXPECT_TRUE(bytesWaiting(ends[1]));
    // Asked twice, because a first call that took the bytes would make this one false.
    EXPECT_TRUE(bytesWaiting(ends[1]));
    char read[2] = {};
    EXPECT_EQ(::read(ends[1], read, 2), 2);
    EXPECT_FALSE(bytesWaiting(ends[1]));
    EXPECT_FALSE(bytesWaiting(-1));
    ::close(ends[0]);
    ::close(ends[1]);
}

}  // namespace
}  // namespace tarvi
