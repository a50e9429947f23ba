/*
 * Wraps its rows at the viewport's width and paints one sentence over the viewport while the model
 * has no rows; a resize schedules a fresh layout, a new sentence only a repaint.
 */
#include "app/Window/Inspector/InspectorList.h"

#include <QPainter>

#include <algorithm>

#include "app/Window/Theme.h"

namespace tarvi {

InspectorList::InspectorList(QWidget* parent) : RowList(parent) {
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void InspectorList::setEmptyText(const QString& text) {
    if (text == emptyText_) return;
    emptyText_ = text;
    viewport()->update();
}

// Never below 1, so a viewport narrower than its two insets does not give the rows a zero or
// negative width to wrap in.
double InspectorList::rowWidth() const { return std::max(1.0, viewport()->width() - 2.0 * RowList::inset); }

void InspectorList::paintEvent(QPaintEvent* event) {
    RowList::paintEvent(event);
    if (emptyText_.isEmpty() || !model() || model()->rowCount() > 0) return;
    QPainter painter(viewport());
    painter.setFont(Theme::font());
    painter.setPen(Theme::secondary());
    painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
}

void InspectorList::resizeEvent(QResizeEvent* event) {
    RowList::resizeEvent(event);
    // The text wraps anew at the new width; the rows' heights follow.
    scheduleDelayedItemsLayout();
}

}  // namespace tarvi
