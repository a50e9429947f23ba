/*
 * Paints two rounded shapes by hand: a translucent panel on which other widgets are laid out, and
 * a capsule sized to the text it holds. Both read their colours from the theme at each paint.
 */
#include "app/Window/Browser/RaisedPanel.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr double radius = 8;
constexpr double fillOpacity = 0.45;
constexpr double borderOpacity = 0.6;

}  // namespace

RaisedPanel::RaisedPanel(bool bordered, QWidget* parent) : QWidget(parent), bordered_(bordered) {}

void RaisedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Theme::faded(Theme::raised(), fillOpacity));
    if (bordered_)
        painter.setPen(QPen(Theme::faded(Theme::line(), borderOpacity), 1));
    else
        painter.setPen(Qt::NoPen);
    // The border lies inside the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

Badge::Badge(QString text, int sidePadding, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), sidePadding_(sidePadding) {
    // Set before any layout asks for the size, since sizeHint() measures with this font.
    setFont(Theme::small());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A text 30 pixels wide with a side padding of 5 asks for 40; the fixed size policy holds the
// badge to that.
QSize Badge::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text_) + 2 * sidePadding_, metrics.height() + 2};
}

void Badge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::raised());
    // A radius of half the height turns the two ends into half circles.
    const double round = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), round, round);
    painter.setPen(Theme::secondary());
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace tarvi
