/*
 * Paints a flat fill with the centred name over the whole widget on each paint event, and uses the
 * same name as the widget's object name.
 */
#include "app/Window/PanePlaceholder.h"

#include <QPainter>

#include "app/Window/Theme.h"

namespace tarvi {

PanePlaceholder::PanePlaceholder(const QString& name, QColor fill, QWidget* parent)
    : QWidget(parent), name_(name), fill_(fill) {
    setObjectName(name);
}

void PanePlaceholder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    painter.setFont(Theme::font());
    painter.setPen(Theme::tertiary());
    painter.drawText(rect(), Qt::AlignCenter, name_);
}

}  // namespace tarvi
