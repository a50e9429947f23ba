/*
 * A toggle that keeps no state of its own: a click flips the editor's framing switch, and
 * switchesChanged repaints the button, which reads the switch again. It can be clicked only while
 * the source player has a source.
 */
#include "app/Window/Viewer/FramingButton.h"

#include <QPainter>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int buttonHeight = 20;
constexpr int buttonPadding = 6;
constexpr int spacing = 4;
constexpr double framingSymbolSide = 13;
constexpr double cornerRadius = 4;
constexpr double dimmed = 0.4;

}  // namespace

FramingButton::FramingButton(Editor& editor, QWidget* parent) : QAbstractButton(parent), editor_(editor) {
    setText(QStringLiteral("Framing"));
    setFont(Theme::font());
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(buttonHeight);
    setToolTip(QStringLiteral(
        "Where the content and the face are on this source, for Split, Content and Face: drag the boxes and the eyes"));
    // Flips the editor's current value, so a switch made elsewhere is taken into account.
    connect(this, &QAbstractButton::clicked, &editor_, [this] { editor_.setFraming(!editor_.framing()); });
    connect(&editor_, &Editor::switchesChanged, this, qOverload<>(&QWidget::update));
    connect(&editor_.source(), &Playback::sourceChanged, this, &FramingButton::follow);
    // Sets the enabled state for the source already there, as the signal reports only changes.
    follow();
}

void FramingButton::follow() { setEnabled(editor_.source().source().has_value()); }

QSize FramingButton::sizeHint() const {
    // The fixed part is 12 + 13 + 4 = 29, to which the text's width is added.
    return {buttonPadding * 2 + static_cast<int>(framingSymbolSide) + spacing + fontMetrics().horizontalAdvance(text()),
            buttonHeight};
}

void FramingButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so it dims the background, symbol and text alike.
    if (!isEnabled()) painter.setOpacity(dimmed);
    const bool on = editor_.framing();
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::raised());
        painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    }
    const QColor colour = on ? Theme::text() : Theme::secondary();
    SymbolIcons::paint(painter, QRectF(buttonPadding, 0, framingSymbolSide, buttonHeight), framingSymbolSide,
                       u"rectangle.dashed", colour);
    painter.setPen(colour);
    // The text starts at 6 + 13 + 4 = 23, matching sizeHint().
    painter.drawText(QRect(buttonPadding + static_cast<int>(framingSymbolSide) + spacing, 0, width(), buttonHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace tarvi
