#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Editor/TimelineRow.h"
#include "app/Window/Timeline/TimelineLook.h"
#include "core/Editing/Monitoring.h"

namespace tarvi {

// The geometry every row of the timeline shares, without any drawing: the scale in points per
// second, where a time and a cut lie, which rows a video shows, how tall they are and where each
// lies from the top of the ruler. Track coordinates: x = 0 is video time 0, y = 0 the top of the
// ruler; a time t lies at x = t × scale.
//
// A scale that is not above 0 or not finite (a pane 24 points wide or narrower) turns no position
// into a time and no time into a position; `usable` tells it.
struct TimelineGeometry {
    static constexpr double rulerHeight = 18;
    static constexpr double shotsHeight = 16;
    static constexpr double captionsHeight = 24;
    // The overlays, sounds and music rows, and each lane of the layered overlays.
    static constexpr double laneHeight = 20;
    // The space above the overlays, sounds and music rows.
    static constexpr double rowGap = 2;
    // What the fit leaves at the right, the shortest length it fits, and its most points per second.
    static constexpr double fitMargin = 24;
    static constexpr double shortestFit = 10;
    static constexpr double widestFit = 200;
    // How far the content runs past the video's end.
    static constexpr double tail = 120;
    // Where a followed playhead stands from the left edge.
    static constexpr double followMargin = 40;

    // Where one row lies, top to bottom.
    struct Band {
        TimelineRow row = TimelineRow::picture;
        double top = 0;
        double bottom = 0;

        bool operator==(const Band&) const = default;
    };
    // A row as the track headers show it: its name, height, the space above it and the sound lane
    // it stands for.
    struct HeaderRow {
        std::string name;
        double height = 0;
        double gap = 0;
        std::optional<Monitoring::Lane> lane;

        bool operator==(const HeaderRow&) const = default;
    };

    // The pane: its visible track width, the zoom and the scale held during a trim.
    double width = 800;
    double zoom = 1;
    std::optional<double> frozen;
    // What the rows show: the look of the cuts, whether track headers are on, the layered overlay
    // row's own height (0 without layered overlays), and whether the overlays, sounds and music
    // rows have something to show.
    TimelineLook look;
    bool headers = true;
    double layered = 0;
    bool overlays = false;
    bool sounds = false;
    bool music = false;

    // Points per second for a video of this length: the held scale, else the fit of the whole
    // video (10 s at least) into the width, at most 200, times the zoom.
    double scale(double length) const;
    // The width of the track's content: the visible width, or the video and 120 points after it
    // when that is wider; the visible width when that is not a finite number.
    double contentWidth(double scale, double length) const;
    // The x of the cut at the index among the video's edits (cut starts, then its end).
    static double x(const std::vector<double>& edits, std::size_t index, double scale);

    // hP: the picture row, the name line and both bands, at least 14 points.
    double pictureHeight() const;
    // hL: the layered overlay row, at least 20 points while the headers show.
    double layersHeight() const;

    // The band of every row shown, top to bottom; the ruler has none.
    std::vector<Band> rows() const;
    // The rows as the headers show them (the ruler has none).
    std::vector<HeaderRow> headerRows() const;
    // The row at a y; nothing in the ruler, in a gap or below the last row.
    std::optional<TimelineRow> rowAt(double y) const;
    // The bottom of the last row.
    double height() const;

    // Whether a scale turns times into positions.
    static bool usable(double scale);
    // The time at an x, and the x of a time; nothing at a scale that is not usable.
    static std::optional<double> time(double x, double scale);
    static std::optional<double> position(double time, double scale);
    // Where a track that shows `width` points from `offset` must scroll to keep the playhead at x
    // in view: max(x − 40, 0) once it passes 40 points before the right edge or leaves at the
    // left; nothing while it is in view.
    static std::optional<double> follow(double x, double offset, double width);
    // How far a block spanning `start` … `end` (seconds) and dragged by `shift` moves once both its
    // edges are offered to `snap`: by snapping's span rule, which lane blocks and caption lines share.
    static double snappedShift(double start, double end, double shift, const std::function<double(double)>& snap);
};

}  // namespace tarvi
