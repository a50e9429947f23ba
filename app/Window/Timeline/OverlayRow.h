#pragma once

#include <cstddef>
#include <vector>

#include "app/Window/Timeline/LaneBlock.h"
#include "core/Format/Video.h"
#include "core/Playbooks/PlacedOverlay.h"

namespace tarvi {

class BookCache;
class Editor;

// A timeline row of the playbooks laid over the open video. The layers row holds the overlays of
// generator playbooks, packed on lanes 20 points high (the latest lane on top); the overlays row
// holds every other overlay on one line, later ones over earlier ones. Each block can be moved
// and stretched from its right end. Made anew whenever the project or the open video changes;
// main thread only.
class OverlayRow {
public:
    // A placed overlay and its lane, lanes counted from 0.
    struct Placed {
        PlacedOverlay placed;
        std::size_t lane = 0;
    };

    // A lane's height, and the block in it, which leaves a point between lanes.
    static constexpr double blockHeight = 19;

    OverlayRow() = default;
    OverlayRow(Editor& editor, const Video& video, BookCache& books, bool layered);

    // The row's overlays with their lanes, in the look's order: those that land on a cut and whose
    // playbook is found, kept when the playbook's kind is "generator" for the layers row and any
    // other for the overlays row; on the overlays row every lane is 0.
    static std::vector<Placed> placed(const Video& video, BookCache& books, bool layered);
    // How tall the row must be: 0 with nothing to show, 20 for the overlays row, 20 a lane for the
    // layers row. An overlay whose playbook is not found counts on the overlays row.
    static double height(const Video& video, BookCache& books, bool layered);

    const std::vector<LaneBlock>& blocks() const { return blocks_; }

private:
    std::vector<LaneBlock> blocks_;
};

}  // namespace tarvi
