#include <gtest/gtest.h>

#include "app/MCP/MemoryAfterBursts.h"
#include "app/Support/FakeClock.h"

namespace tarvi {
namespace {

TEST(MemoryAfterBursts, GivesBackOnceABurstHasBeenQuietAndNeverForAFewConnections) {
    FakeClock clock;
    int given = 0;
    MemoryAfterBursts memory(clock, [&] { ++given; });
    const auto connections = [&](std::size_t count, double apart) {
        for (std::size_t i = 0; i < count; ++i) {
            memory.noteConnection();
            clock.advance(apart);
        }
    };

    // A flood over 30 s: nothing while it runs, however long, and a single timer waiting.
    connections(3'000, 0.01);
    EXPECT_EQ(given, 0);
    EXPECT_EQ(clock.scheduled(), 1u);
    clock.advance(MemoryAfterBursts::quiet / 2);
    EXPECT_EQ(given, 0);
    clock.advance(MemoryAfterBursts::quiet * 1.5);
    EXPECT_EQ(given, 1);
    clock.advance(60);
    EXPECT_EQ(given, 1);

    // A client's everyday calls are no burst.
    connections(MemoryAfterBursts::burst - 1, 0.1);
    clock.advance(60);
    EXPECT_EQ(given, 1);
    connections(MemoryAfterBursts::burst, 0.001);
    clock.advance(60);
    EXPECT_EQ(given, 2);
}

}  // namespace
}  // namespace tarvi
