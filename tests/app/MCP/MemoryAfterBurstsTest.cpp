/*
 * Feeds the burst detector made-up times, so floods and the quiet after them pass without real
 * waiting, and counts how often it says that memory should be given back.
 */
#include <gtest/gtest.h>

#include "app/MCP/MemoryAfterBursts.h"

namespace tarvi {
namespace {

TEST(MemoryAfterBursts, GivesBackOnceABurstHasBeenQuietAndNeverForAFewConnections) {
    MemoryAfterBursts memory;
    double now = 0;
    int given = 0;
    // The clock moves on after each connection, so when this ends it stands one gap past the last
    // one. That is why the due time below subtracts 0.01.
    const auto connections = [&](std::size_t count, double apart) {
        for (std::size_t i = 0; i < count; ++i) {
            memory.noteConnection(now);
            if (memory.overAt(now)) ++given;
            now += apart;
        }
    };
    const auto wait = [&](double seconds) {
        now += seconds;
        if (memory.overAt(now)) ++given;
    };

    // A flood over 30 s: nothing while it runs, however long.
    connections(3'000, 0.01);
    EXPECT_EQ(given, 0);
    ASSERT_TRUE(memory.due());
    EXPECT_DOUBLE_EQ(*memory.due(), now - 0.01 + MemoryAfterBursts::quiet);
    wait(MemoryAfterBursts::quiet / 2);
    EXPECT_EQ(given, 0);
    wait(MemoryAfterBursts::quiet);
    EXPECT_EQ(given, 1);
    EXPECT_FALSE(memory.due());
    wait(60);
    EXPECT_EQ(given, 1);

    // A client's everyday calls are no burst.
    connections(MemoryAfterBursts::burst - 1, 0.1);
    wait(60);
    EXPECT_EQ(given, 1);
    // Twice the burst's count, but spread a whole quiet period apart, so they do not add up to a
    // burst.
    connections(MemoryAfterBursts::burst * 2, MemoryAfterBursts::quiet);
    wait(60);
    EXPECT_EQ(given, 1);
    connections(MemoryAfterBursts::burst, 0.001);
    wait(60);
    EXPECT_EQ(given, 2);
}

}  // namespace
}  // namespace tarvi
