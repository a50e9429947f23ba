/*
 * Turns the overlays of a video into the blocks of one timeline row. placed() keeps those of the
 * row's kind and, on the layers row, packs their spans on lanes; the constructor makes a block of
 * each and sets its height in the row by its lane. height() goes through the look itself instead
 * of placed(), so it can count an overlay whose playbook is not found.
 */
#include "app/Window/Timeline/OverlayRow.h"

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/ColourMix.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/BookCache.h"
#include "app/Window/Timeline/TimelineGeometry.h"
#include "core/Editing/Lanes.h"
#include "core/Render/Plan.h"
#include "core/Render/VideoTime.h"

namespace tarvi {

namespace {

// The system's blue, toward which the layers row tints its blocks.
const QColor systemBlue(10, 132, 255);
constexpr double layeredTint = 0.25;
// An overlay counts on the timeline for at least this long.
constexpr double shortestOverlay = 0.1;

// A null book counts as not layered, which is what puts an overlay without a found playbook on the
// overlays row in height().
bool layeredBook(const Book* book) { return book && book->playbook.layered(); }

std::size_t highest(const std::vector<std::size_t>& lanes) {
    return lanes.empty() ? 0 : *std::ranges::max_element(lanes);
}

}  // namespace

std::vector<OverlayRow::Placed> OverlayRow::placed(const Video& video, BookCache& books, bool layered) {
    std::vector<Placed> kept;
    std::vector<TimeRange> spans;
    for (PlacedOverlay& overlay : placeOverlays(video, books.finder())) {
        if (layeredBook(&overlay.book) != layered) continue;
        // Spans and kept overlays grow together, so that lanes[i] below belongs to kept[i].
        spans.push_back({overlay.start, overlay.end});
        kept.push_back({std::move(overlay), 0});
    }
    if (layered) {
        const std::vector<std::size_t> lanes = Lanes::assign(spans);
        for (std::size_t i = 0; i < kept.size(); ++i) kept[i].lane = lanes[i];
    }
    return kept;
}

double OverlayRow::height(const Video& video, BookCache& books, bool layered) {
    if (!video.look) return 0;
    std::vector<TimeRange> spans;
    for (const Overlay& overlay : video.look->overlays) {
        if (layeredBook(books.book(overlay.playbook, overlay.version)) != layered) continue;
        const auto start = VideoTime::onVideo(overlay.source, overlay.at, video.cuts);
        if (!start) continue;
        spans.push_back({*start, *start + std::max(overlay.length, shortestOverlay)});
    }
    if (spans.empty()) return 0;
    if (!layered) return TimelineGeometry::laneHeight;
    // Lanes count from 0, hence the + 1: a highest lane of 2 means three lanes, 60 points in all.
    return TimelineGeometry::laneHeight * static_cast<double>(highest(Lanes::assign(spans)) + 1);
}

OverlayRow::OverlayRow(Editor& editor, const Video& video, BookCache& books, bool layered) {
    const std::vector<Placed> all = placed(video, books, layered);
    std::size_t top = 0;
    for (const Placed& one : all) top = std::max(top, one.lane);
    const QColor color = layered ? ColourMix::mixed(Theme::overlay(), systemBlue, layeredTint) : Theme::overlay();
    for (const Placed& one : all) {
        LaneBlock block;
        block.pick = Pick::overlay(one.placed.overlay.id);
        block.start = one.placed.start;
        block.length = one.placed.end - one.placed.start;
        block.color = color;
        // The id is captured by value because `all` is gone when a drag calls this; the editor is
        // held by reference and must outlive the block.
        block.move = [&editor, id = one.placed.overlay.id](std::optional<double> start, std::optional<double> length) {
            editor.dragOverlay(id, start, length);
        };
        block.resizable = true;
        block.name = "Move Overlay";
        block.label = QString::fromStdString(one.placed.book.playbook.name);
        // Lane 0 lies at the bottom: with a highest lane of 2 it starts 40 points down, and lane 2
        // starts at 0.
        block.top = static_cast<double>(top - one.lane) * TimelineGeometry::laneHeight;
        block.height = blockHeight;
        blocks_.push_back(std::move(block));
    }
}

}  // namespace tarvi
