#include <gtest/gtest.h>

#include <QPainter>

#include "app/Window/Timeline/FilmstripRow.h"
#include "app/Window/Timeline/Hatching.h"
#include "app/Window/Timeline/Quiet.h"

namespace tarvi {
namespace {

std::vector<std::int64_t> listed(const FilmstripRow::Seconds& seconds) {
    std::vector<std::int64_t> all;
    for (std::int64_t i = 0; i < seconds.count; ++i) all.push_back(seconds.at(i));
    return all;
}

TEST(FilmstripRow, SecondsEveryPowerOfTwo) {
    struct Case {
        double start;
        double end;
        double scale;
        std::vector<std::int64_t> seconds;
    };
    // A 40-point band: cells 71.1 points wide.
    const Case cases[] = {
        {13.4, 30.2, 10, {8, 16, 24}},   // 7.1 s a cell: every 8 s, from 8, up to 31
        {2.5, 4.2, 200, {2, 3, 4, 5}},   // a cell under a second: every second, 5 beyond the end
        {0, 50, 0, {0}},                 // scale 0 reads as 0.0001: a step of 2^20
        {7, 8, 100, {7, 8}},
    };
    for (const Case& c : cases) {
        const Cut cut{.start = c.start, .end = c.end};
        EXPECT_EQ(listed(FilmstripRow::seconds(cut, c.scale, 40)), c.seconds) << c.start;
    }
    EXPECT_EQ(FilmstripRow::seconds(Cut{.start = 0, .end = 50}, 0, 40).step, 1 << 20);
    EXPECT_EQ(FilmstripRow::seconds(Cut{.start = NAN, .end = 5}, 10, 40).count, 0);
    EXPECT_EQ(FilmstripRow::seconds(Cut{.start = 0, .end = 1e300}, 10, 40).count, 0);
}

TEST(FilmstripRow, OnlyCellsInViewAreListed) {
    const Cut cut{.start = 13.4, .end = 30.2};
    // The cells of 8, 16 and 24 lie at x = −54, 26 and 106 of the cut, 71.1 wide.
    struct Case {
        double from;
        double to;
        std::vector<std::int64_t> seconds;
    };
    for (const Case& c : {Case{0, 168, {8, 16, 24}}, Case{17.2, 26, {}}, Case{10, 26, {8}}, Case{17, 27, {8, 16}},
                          Case{90, 168, {16, 24}}, Case{200, 300, {}}, Case{50, 40, {}}})
        EXPECT_EQ(listed(FilmstripRow::visible(cut, 10, 40, c.from, c.to)), c.seconds) << c.from;
    // A long cut zoomed in lists a screen's worth, not the whole cut.
    const Cut hour{.start = 0, .end = 3600};
    EXPECT_LE(FilmstripRow::visible(hour, 200, 40, 100000, 100800).count, 13);
    EXPECT_EQ(FilmstripRow::visible(hour, 0, 40, 0, 800).count, 0);
}

TEST(Hatching, StripesEveryTwelvePointsFromMinusTheHeight) {
    const QPainterPath stripes = Hatching::path(QRectF(0, 0, 100, 20));
    std::vector<double> starts;
    for (int i = 0; i < stripes.elementCount(); ++i)
        if (stripes.elementAt(i).isMoveTo()) starts.push_back(stripes.elementAt(i).x);
    EXPECT_EQ(starts, (std::vector<double>{-20, -8, 4, 16, 28, 40, 52, 64, 76, 88}));
    // Rising at 45 degrees: the bottom-left corner at the start, the top-left a height further on.
    EXPECT_EQ(stripes.elementAt(1).x, 0);
    EXPECT_EQ(stripes.elementAt(1).y, 0);
}

TEST(Hatching, PaintsOnlyInsideItsRectangle) {
    QImage out(60, 20, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    {
        QPainter painter(&out);
        Hatching::paint(painter, QRectF(10, 0, 30, 20), 0, 60, Qt::white);
    }
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(out.pixel(5, y), QColor(Qt::black).rgb());
        EXPECT_EQ(out.pixel(45, y), QColor(Qt::black).rgb());
    }
    int lit = 0;
    for (int x = 10; x < 40; ++x) lit += qRed(out.pixel(x, 10)) > 128;
    EXPECT_GE(lit, 8);  // a third of the width is stripes
}

TEST(Quiet, StretchesAreAtLeastAPointWide) {
    QImage out(100, 10, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    {
        QPainter painter(&out);
        const Cut cut{.start = 10, .end = 11};
        Quiet::paint(painter, QRectF(0, 0, 100, 10), {{10.2, 10.201}, {10.5, 10.6}}, cut, 100, 0, 100);
    }
    const auto dimmed = [&](int x) { return qRed(out.pixel(x, 5)) < 255; };
    EXPECT_TRUE(dimmed(20));
    EXPECT_FALSE(dimmed(21));
    EXPECT_EQ(qRed(out.pixel(55, 5)), 166);  // white under black at 0.35
    EXPECT_FALSE(dimmed(60));
}

}  // namespace
}  // namespace tarvi
