/*
 * Shows a single whole-source card in a scrolling view: layOut() sizes a one-card grid, frame()
 * gives the card's place in it, and painting, hit tests and clicks all use that frame.
 */
#include "app/Window/Browser/WholeSourceGrid.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/Editor/Editor.h"

namespace tarvi {

WholeSourceGrid::WholeSourceGrid(Editor& editor, const Source& source, QWidget* parent)
    : CardScroll(editor, parent), card_(std::in_place, editor, source) {
    relayout();
}

void WholeSourceGrid::show(const Source& source) {
    // An equal source keeps the present card and needs no new layout.
    if (source == card_->source()) return;
    card_.emplace(editor_, source);
    relayout();
}

QRectF WholeSourceGrid::frame() const { return grid_.frame(0).translated(margin, margin); }

double WholeSourceGrid::layOut(double width) {
    // A width of 300 leaves the grid 280 between the margins; the height returned has both margins
    // added again.
    grid_ = CardGrid(width - 2 * margin, 1, CardFace::captionHeight());
    return grid_.height() + 2 * margin;
}

void WholeSourceGrid::paintContent(QPainter& painter, const QRectF&) {
    CardFace::paintAll(painter, stills(), 0, 1, [this](std::size_t, QRectF& at) {
        at = frame();
        return card_->face();
    });
}

std::optional<CardScroll::Hit> WholeSourceGrid::cardAt(const QPointF& content) const {
    if (!frame().contains(content)) return std::nullopt;
    return Hit{card_->source().id, frame(), card_->shown()};
}

QString WholeSourceGrid::help(const Uuid&) const { return card_->help(); }

void WholeSourceGrid::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton && frame().contains(toContent(event->position()));
}

void WholeSourceGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A click counts only if press and release both land on the card; the exchange clears the flag
    // either way.
    if (std::exchange(pressed_, false) && frame().contains(toContent(event->position()))) card_->click();
}

}  // namespace tarvi
