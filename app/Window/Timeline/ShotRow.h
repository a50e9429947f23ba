#pragma once

#include <vector>

#include <QColor>
#include <QStaticText>
#include <QString>

#include "app/Window/Timeline/LaneBlock.h"
#include "core/Format/Shot.h"
#include "core/Format/Video.h"

class QPainter;

namespace tarvi {

class BookCache;
class Editor;

// The timeline row of the open video's framing shots: a block per shot the look sets, from its
// moment to the next shot's, and a faint inert "Split" block where the video runs on the split
// framing it starts with. Dragging a block moves the shot to the footage under its new start.
// Made anew whenever the project or the open video changes; main thread only.
class ShotRow {
public:
    ShotRow() = default;
    ShotRow(Editor& editor, const Video& video, BookCache& books);

    // The block's colour: a layout playbook's, else one shade per layout.
    static QColor color(const Shot& shot);
    // The block's label: the layout playbook's name when the library has it, else the layout's
    // ("Split", "Content", "Face"), then " ×1.5" for a zoom above 1.01.
    static QString name(const Shot& shot, BookCache& books);

    const std::vector<LaneBlock>& blocks() const { return blocks_; }

    // Draws the blocks meeting the x range in the row whose top is `rowTop`.
    void paint(QPainter& painter, double rowTop, double scale, double from, double to, const Editor& editor) const;

private:
    // A stretch of the supplied split framing: no gesture, no menu.
    struct Inert {
        double start = 0;
        double end = 0;
    };

    std::vector<Inert> inert_;
    std::vector<LaneBlock> blocks_;
};

}  // namespace tarvi
