#include "app/Window/Controls/IconButton.h"

#include <QPainter>

#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {
namespace {

constexpr QSize buttonSize{24, 20};
constexpr double iconCornerRadius = 4;
constexpr double symbolSide = 14;  // a symbol of the 12-point system font

}  // namespace

IconButton::IconButton(QString symbol, bool on, const QString& help, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), on_(on) {
    setFixedSize(buttonSize);
    setToolTip(help);
    // Reached by Tab, and pressed there with Space; a click leaves the keys where they were.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

void IconButton::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    update();
}

QSize IconButton::sizeHint() const { return buttonSize; }

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (on_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::raised());
        painter.drawRoundedRect(QRectF(rect()), iconCornerRadius, iconCornerRadius);
    }
    SymbolIcons::paint(painter, QRectF(rect()), symbolSide, symbol_, on_ ? Theme::text() : Theme::secondary());
}

}  // namespace tarvi
