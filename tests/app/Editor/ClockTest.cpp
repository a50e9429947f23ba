/*
 * Checks that clock timers fire in the order they fall due and stay silent once cancelled or let
 * go. FakeClock is moved by hand with advance(), so its tests need no waiting, while the QtClock
 * test runs a real event loop. The handle returned by after() keeps its timer alive, so a test
 * holds it for as long as the callback may run.
 */
#include <QCoreApplication>
#include <QEventLoop>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Editor/QtClock.h"
#include "app/Support/FakeClock.h"

namespace tarvi {
namespace {

TEST(FakeClock, FiresDueTimersInTimeOrderWithTheirOwnTimes) {
    FakeClock clock(10);
    std::vector<std::pair<std::string, double>> fired;
    auto late = clock.after(2, [&] { fired.emplace_back("late", clock.now()); });
    auto early = clock.after(1, [&] { fired.emplace_back("early", clock.now()); });
    auto tie = clock.after(1, [&] { fired.emplace_back("tie", clock.now()); });
    auto beyond = clock.after(5, [&] { fired.emplace_back("beyond", clock.now()); });

    // Moves from 10 to 13, past the due times 11, 11 and 12 but short of 15. The two timers due at
    // 11 run in the order they were set.
    clock.advance(3);

    const std::vector<std::pair<std::string, double>> expected{{"early", 11}, {"tie", 11}, {"late", 12}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(clock.now(), 13);
    EXPECT_TRUE(beyond.pending());
    EXPECT_FALSE(early.pending());
}

TEST(FakeClock, FiresTimersSetDuringTheAdvanceWhenTheyFallDueInIt) {
    FakeClock clock;
    std::vector<double> ticks;
    Clock::Timer timer;
    std::function<void()> tick = [&] {
        ticks.push_back(clock.now());
        // Overwrites the handle of the very timer that is running, so the clock must allow that
        // inside a callback.
        timer = clock.after(0.25, tick);
    };
    timer = clock.after(0.25, tick);

    // Quarters are exact in binary, so the times can be compared with ==. The timer set at 1.0 is
    // due at 1.25 and stays pending.
    clock.advance(1);

    EXPECT_EQ(ticks, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_TRUE(timer.pending());
}

TEST(FakeClock, CancelledOrDroppedTimersNeverFire) {
    FakeClock clock;
    int fired = 0;
    auto cancelled = clock.after(1, [&] { ++fired; });
    cancelled.cancel();
    { auto dropped = clock.after(1, [&] { ++fired; }); }
    auto replaced = clock.after(1, [&] { ++fired; });
    // Assigning over the handle drops the timer due at 1; only the one due at 3 is left.
    replaced = clock.after(3, [&] { fired += 10; });

    clock.advance(2);
    EXPECT_EQ(fired, 0);
    clock.advance(2);
    EXPECT_EQ(fired, 10);
}

TEST(QtClock, FiresOnTheEventLoopAndMovesForward) {
    QtClock clock;
    const double start = clock.now();
    QEventLoop loop;
    bool fired = false;
    auto timer = clock.after(0, [&] {
        fired = true;
        loop.quit();
    });
    auto cancelled = clock.after(0, [&] { ADD_FAILURE() << "a cancelled timer fired"; });
    cancelled.cancel();
    // Ends the loop after 5 s if the first timer never fires, so the test fails instead of
    // hanging.
    auto guard = clock.after(5, [&] { loop.quit(); });
    loop.exec();
    // The loop may quit before a wrongly surviving timer has had its turn; this pass gives it one.
    QCoreApplication::processEvents();

    EXPECT_TRUE(fired);
    EXPECT_GE(clock.now(), start);
}

}  // namespace
}  // namespace tarvi
