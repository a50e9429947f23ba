/*
 * Builds and draws the row of shots. The constructor makes a movable block of each placed shot,
 * with its colour and name, and keeps the places marked implicit only as inert spans, which have
 * no pick and no action. paint() draws the inert spans itself, then leaves the blocks to
 * paintBlocks().
 */
#include "app/Window/Timeline/ShotRow.h"

#include <algorithm>

#include <QPainter>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/ColourMix.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/BookCache.h"
#include "app/Window/Timeline/TimelineGeometry.h"
#include "app/Window/Timeline/TimelineStyle.h"
#include "core/Render/PlacedShot.h"
#include "platform/text/NumberText.h"

namespace tarvi {

namespace {

constexpr double zoomShown = 1.01;
constexpr double inertOpacity = 0.3;
constexpr double radius = 3;
constexpr double padding = 3;

// Laid out at the first call and kept for later paints. A static inside the function, not at file
// level, puts off the font work until painting, when the Qt application exists.
const QStaticText& splitText() {
    static const QStaticText text = [] {
        QStaticText made(QStringLiteral("Split"));
        made.setTextFormat(Qt::PlainText);
        made.prepare(QTransform(), TimelineStyle::inertFont());
        return made;
    }();
    return text;
}

}  // namespace

ShotRow::ShotRow(Editor& editor, const Video& video, BookCache& books) {
    // Without a look the cuts are still placed, with an empty list of shots.
    const std::vector<Shot> none;
    for (const PlacedShot& placed : PlacedShot::place(video.look ? video.look->shots : none, video.cuts)) {
        if (placed.implicit) {
            inert_.push_back({placed.start, placed.end});
            continue;
        }
        LaneBlock block;
        block.pick = Pick::shot(placed.shot.id);
        block.start = placed.start;
        block.length = placed.end - placed.start;
        block.color = color(placed.shot);
        // Only a new start is acted on; a length is ignored, in keeping with `resizable`, which
        // stays false for shots.
        block.move = [&editor, id = placed.shot.id](std::optional<double> start, std::optional<double>) {
            if (start) editor.moveShot(id, *start);
        };
        block.name = "Move Shot";
        block.label = name(placed.shot, books);
        block.height = TimelineGeometry::shotsHeight;
        blocks_.push_back(std::move(block));
    }
}

// A playbook decides the colour whatever the layout. The return after the switch serves a value
// outside the three named layouts.
QColor ShotRow::color(const Shot& shot) {
    if (shot.playbook) return Theme::overlay();
    switch (shot.layout) {
        case Shot::Layout::split: return Theme::shot();
        case Shot::Layout::content: return ColourMix::mixed(Theme::shot(), Qt::white, 0.15);
        case Shot::Layout::face: return ColourMix::mixed(Theme::shot(), Qt::black, 0.25);
    }
    return Theme::shot();
}

QString ShotRow::name(const Shot& shot, BookCache& books) {
    QString text;
    // A shot without a playbook, or with one that is not found, is named after its layout, with a
    // capital first letter.
    if (const Book* book = shot.playbook ? books.find(*shot.playbook) : nullptr) {
        text = QString::fromStdString(book->playbook.name);
    } else {
        text = QString::fromLatin1(rawValue(shot.layout));
        if (!text.isEmpty()) text[0] = text[0].toUpper();
    }
    // A zoom of 1.01 or less is left out of the name; 1.5 adds " ×1.5".
    if (shot.zoom > zoomShown) text += QStringLiteral(" ×") + QString::fromStdString(NumberText::formatted("%.1f", shot.zoom));
    return text;
}

void ShotRow::paint(QPainter& painter, double rowTop, double scale, double from, double to, const Editor& editor) const {
    const double height = TimelineGeometry::shotsHeight;
    for (const Inert& inert : inert_) {
        // The same width rule as a block's frame, so inert spans leave the same hairline: 2 s at
        // 30 points a second is 59 points wide, and a very short span still 4.
        const QRectF frame(inert.start * scale, rowTop, std::max((inert.end - inert.start) * scale - 1, LaneBlock::narrowest),
                           height);
        if (frame.right() < from || frame.left() > to) continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(TimelineStyle::brush(Theme::faded(Theme::shot(), inertOpacity)));
        painter.drawRoundedRect(frame, radius, radius);
        // A frame of 6 points or less has no room between its paddings, so the font and the text
        // are not even looked up.
        if (frame.width() > 2 * padding) {
            TimelineStyle::useFont(painter, TimelineStyle::inertFont());
            painter.setPen(TimelineStyle::pen(Theme::tertiary()));
            const QStaticText& text = splitText();
            // Cut off at the block's end like any label: drawn only where it fits whole.
            if (text.size().width() <= frame.width() - 2 * padding)
                painter.drawStaticText(QPointF(frame.left() + padding, frame.center().y() - text.size().height() / 2), text);
        }
    }
    paintBlocks(painter, blocks_, rowTop, scale, from, to, editor);
}

}  // namespace tarvi
