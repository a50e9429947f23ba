#include <gtest/gtest.h>

#include <cmath>

#include "app/Editor/Timecode.h"
#include "app/Window/Timeline/Ruler.h"

namespace tarvi {
namespace {

struct Tick {
    double time;
    double x;
    bool labelled;
    bool operator==(const Tick&) const = default;
};

std::vector<Tick> ticks(double length, double scale, double width, double from = 0, double to = 1e9) {
    std::vector<Tick> all;
    Ruler::ticks(length, scale, width, from, to, [&](double time, double x, bool labelled) {
        all.push_back({time, x, labelled});
    });
    return all;
}

TEST(Ruler, StepIsTheFirstAtLeastSixtyPointsWide) {
    struct Case {
        double scale;
        double step;
    };
    for (const Case& c : {Case{60, 1}, Case{59.9, 2}, Case{100, 1}, Case{2, 30}, Case{0.5, 120}, Case{0.1, 600},
                          Case{0.05, 600}})
        EXPECT_EQ(Ruler::step(c.scale), c.step) << c.scale;
}

TEST(Ruler, LabelsStopAtTheEndWhileTicksRunOn) {
    // 2 points per second, a 95 s video on a 300-point ruler: a tick every 60 points.
    const auto all = ticks(95, 2, 300);
    ASSERT_EQ(all.size(), 5u);
    std::vector<std::string> labels;
    for (const Tick& tick : all)
        if (tick.labelled) labels.push_back(Timecode::clock(tick.time));
    EXPECT_EQ(labels, (std::vector<std::string>{"0:00", "0:30", "1:00", "1:30"}));
    EXPECT_EQ(all.back(), (Tick{120, 240, false}));
    // A label that falls on the very end is still drawn.
    EXPECT_TRUE(ticks(60, 60, 4000).at(60).labelled);
    EXPECT_EQ(Timecode::clock(3600), "1:00:00");
}

TEST(Ruler, OnlyTheTicksInView) {
    // 100 points per second, looking at 1000 … 1300: from the tick whose label may reach in.
    const auto all = ticks(60, 100, 6120, 1000, 1300);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().x, 900);
    EXPECT_EQ(all.back().x, 1200);
}

TEST(Ruler, NoTicksWhereTheyWouldCrowd) {
    EXPECT_TRUE(ticks(100, 0, 800).empty());
    EXPECT_TRUE(ticks(100, -2, 800).empty());
    EXPECT_TRUE(ticks(100, NAN, 800).empty());
    EXPECT_TRUE(ticks(1e12, 1e-9, 800).empty());   // minor ticks under a point apart
    EXPECT_EQ(ticks(1e6, 0.05, 100).size(), 4u);   // 600 s steps, 30 points apart
}

TEST(Ruler, SeeksWithinTheVideo) {
    EXPECT_EQ(Ruler::seekTime(250, 100, 10), 2.5);
    EXPECT_EQ(Ruler::seekTime(-40, 100, 10), 0);
    EXPECT_EQ(Ruler::seekTime(5000, 100, 10), 10);
    EXPECT_EQ(Ruler::seekTime(250, 0, 10), std::nullopt);
}

}  // namespace
}  // namespace tarvi
