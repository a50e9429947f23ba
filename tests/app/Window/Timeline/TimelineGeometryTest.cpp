#include <gtest/gtest.h>

#include <cmath>

#include "app/Window/Timeline/TimelineGeometry.h"

namespace tarvi {
namespace {

TEST(TimelineGeometry, ScaleFitsTheVideoCappedBeforeTheZoom) {
    struct Case {
        double width;
        double length;
        double zoom;
        std::optional<double> frozen;
        double expected;
    };
    const Case cases[] = {
        {800, 5, 1, {}, 77.6},     // a short video is laid out as 10 s
        {800, 0, 1, {}, 77.6},     // no cuts: the same
        {3000, 10, 1, {}, 200},    // capped
        {3000, 10, 2, {}, 400},    // the cap comes before the zoom
        {824, 100, 1, {}, 8},
        {824, 100, 3, 12.5, 12.5}, // held during a trim, whatever the zoom and length
        {24, 100, 1, {}, 0},       // a pane too narrow for its margin
    };
    for (const Case& c : cases) {
        TimelineGeometry geometry;
        geometry.width = c.width;
        geometry.zoom = c.zoom;
        geometry.frozen = c.frozen;
        EXPECT_NEAR(geometry.scale(c.length), c.expected, 1e-9) << c.width << " " << c.length;
    }
}

TEST(TimelineGeometry, ContentRunsPastTheVideo) {
    TimelineGeometry geometry;
    geometry.width = 800;
    EXPECT_EQ(geometry.contentWidth(77.6, 0), 800);          // no cuts: max(width, 120)
    EXPECT_EQ(geometry.contentWidth(7.76, 100), 896);        // 96 more than the width at zoom 1
    EXPECT_EQ(geometry.contentWidth(100, 60), 6120);
    EXPECT_EQ(geometry.contentWidth(INFINITY, 60), 800);     // not finite: the visible width
    EXPECT_EQ(geometry.contentWidth(NAN, 60), 800);
    geometry.width = 60;
    EXPECT_EQ(geometry.contentWidth(1, 0), 120);
}

TEST(TimelineGeometry, CutsLieAtTheirStarts) {
    const std::vector<double> edits{0, 3, 4.5, 10};
    EXPECT_EQ(TimelineGeometry::x(edits, 2, 100), 450);
    EXPECT_EQ(TimelineGeometry::x(edits, 3, 100), 1000);  // after the last cut
}

TEST(TimelineGeometry, PictureRowFollowsTheLook) {
    struct Case {
        TimelineLook look;
        double expected;
    };
    const Case cases[] = {
        {TimelineLook{}, 76},
        {TimelineLook{.names = false, .filmstrip = 0, .waveform = 0}, 14},
        {TimelineLook{.names = false, .filmstrip = 40, .waveform = 22}, 62},
        {TimelineLook{.names = false, .filmstrip = 0, .waveform = 10}, 14},
    };
    for (const Case& c : cases) {
        TimelineGeometry geometry;
        geometry.look = c.look;
        EXPECT_EQ(geometry.pictureHeight(), c.expected);
    }
}

TEST(TimelineGeometry, RowsShownAndWhereTheyLie) {
    using Band = TimelineGeometry::Band;
    TimelineGeometry bare;
    bare.headers = false;
    // An empty look without headers: shots, picture and captions only.
    EXPECT_EQ(bare.rows(), (std::vector<Band>{{TimelineRow::shots, 18, 34},
                                              {TimelineRow::picture, 34, 110},
                                              {TimelineRow::captions, 110, 134}}));
    TimelineGeometry full;  // headers on: every row, the layers row at least 20
    EXPECT_EQ(full.rows(), (std::vector<Band>{{TimelineRow::shots, 18, 34},
                                              {TimelineRow::layers, 34, 54},
                                              {TimelineRow::picture, 54, 130},
                                              {TimelineRow::captions, 130, 154},
                                              {TimelineRow::overlays, 156, 176},
                                              {TimelineRow::sounds, 178, 198},
                                              {TimelineRow::music, 200, 220}}));
    EXPECT_EQ(full.height(), 220);
    TimelineGeometry some = bare;
    some.layered = 40;
    some.music = true;
    EXPECT_EQ(some.layersHeight(), 40);
    EXPECT_EQ(some.rows().back(), (Band{TimelineRow::music, 176, 196}));

    struct Lookup {
        double y;
        std::optional<TimelineRow> row;
    };
    for (const Lookup& lookup : {Lookup{5, std::nullopt}, Lookup{18, TimelineRow::shots},
                                 Lookup{155, std::nullopt},  // the gap above the overlays row
                                 Lookup{156, TimelineRow::overlays}, Lookup{219.5, TimelineRow::music},
                                 Lookup{220, std::nullopt}})
        EXPECT_EQ(full.rowAt(lookup.y), lookup.row) << lookup.y;
}

TEST(TimelineGeometry, HeaderRowsMatchTheTrackRows) {
    TimelineGeometry geometry;
    const auto headers = geometry.headerRows();
    ASSERT_EQ(headers.size(), 7u);
    EXPECT_EQ(headers[1], (TimelineGeometry::HeaderRow{"Overlays", 20, 0, std::nullopt}));
    EXPECT_EQ(headers[2], (TimelineGeometry::HeaderRow{"Video", 76, 0, Monitoring::Lane::video}));
    EXPECT_EQ(headers[4], (TimelineGeometry::HeaderRow{"Playbooks", 20, 2, Monitoring::Lane::overlays}));
    EXPECT_EQ(headers[6].name, "Music");
}

TEST(TimelineGeometry, FollowingThePlayhead) {
    struct Case {
        double x;
        double offset;
        std::optional<double> target;
    };
    // At 100 points per second, 800 wide, from 0: still until the playhead passes 760.
    for (const Case& c : {Case{500, 0, {}}, Case{760, 0, {}}, Case{760.5, 0, 720.5}, Case{300, 400, 260},
                          Case{10, 400, 0.0}, Case{NAN, 0, {}}})
        EXPECT_EQ(TimelineGeometry::follow(c.x, c.offset, 800), c.target) << c.x;
}

TEST(TimelineGeometry, AnUnusableScaleTurnsNothingIntoTimes) {
    for (double scale : {0.0, -3.0, double(NAN), double(INFINITY)}) {
        EXPECT_FALSE(TimelineGeometry::usable(scale));
        EXPECT_FALSE(TimelineGeometry::time(100, scale));
        EXPECT_FALSE(TimelineGeometry::position(2, scale));
    }
    EXPECT_EQ(TimelineGeometry::time(150, 100), 1.5);
    EXPECT_EQ(TimelineGeometry::position(1.5, 100), 150);
}

TEST(TimelineGeometry, ADraggedBlockMovesAsTheEdgeThatSnapped) {
    struct Case {
        double start;
        double end;
        double expected;
    };
    // The block 0 … 1 dragged by 1.5 s, whose start snapping shifts by `start` and end by `end`.
    const Case cases[] = {
        {1.5, 1.5, 1.5},          // neither edge snapped
        {1.5 + 1e-12, 1.5, 1.5},  // a difference rounding makes is no snap
        {1.25, 1.5, 1.25},        // the start snapped
        {1.5, 1.625, 1.625},      // the end snapped
        {1.25, 1.625, 1.625},     // both: the end, which snapping moved less
        {1.375, 1.75, 1.375},     // both: the start, which snapping moved less
        {1.25, 1.75, 1.25},       // a tie: the start
    };
    for (const Case& c : cases) {
        const auto snap = [&](double time) { return time < 2 ? c.start : 1 + c.end; };
        EXPECT_EQ(TimelineGeometry::snappedShift(0, 1, 1.5, snap), c.expected) << c.start << " " << c.end;
    }
}

}  // namespace
}  // namespace tarvi
