#include "app/Window/Inspector/EmptyTextList.h"

#include <QPainter>

#include "app/Window/Theme.h"

namespace tarvi {

EmptyTextList::EmptyTextList(QWidget* parent) : RowList(parent) {}

void EmptyTextList::setEmptyText(const QString& text) {
    if (text == emptyText_) return;
    emptyText_ = text;
    viewport()->update();
}

void EmptyTextList::paintEvent(QPaintEvent* event) {
    RowList::paintEvent(event);
    if (emptyText_.isEmpty() || !model() || model()->rowCount() > 0) return;
    QPainter painter(viewport());
    painter.setFont(Theme::font());
    painter.setPen(Theme::secondary());
    painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
}

}  // namespace tarvi
