/*
 * Breaks a text into at most a given number of lines and paints them, with the end elided when it
 * does not fit. clamped() does the breaking; linesAt(), the height and the size hint all go
 * through it, so the room asked for matches the lines that result.
 */
#include "app/Window/Controls/ClampedText.h"
#include "app/Window/Controls/ShapedText.h"

#include <algorithm>

#include <QPainter>
#include <QTextLayout>

namespace tarvi {

namespace {

// The width a row asks for before its layout gives it one: a short sentence.
constexpr int kHintCharacters = 32;

}  // namespace

// A limit below 1 is raised to 1. The height-for-width flag in the size policy tells layouts that
// the height depends on the width.
ClampedText::ClampedText(QString text, const QFont& font, QColor colour, int mostLines, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), colour_(std::move(colour)), mostLines_(std::max(mostLines, 1)) {
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

Clamped clamped(const QString& text, const QFont& font, int width, int mostLines) {
    Clamped shown;
    if (text.isEmpty() || width <= 0) return shown;
    // A few lines never hold more than the start that is laid out.
    QString flat = ShapedText::prefix(text);
    // Line breaks become spaces, one for one, so the text wraps as a single paragraph and the size
    // comparison below still holds.
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With a limit of 2 this is true once one line is stored, so the second takes all that
        // remains.
        if (shown.lines.size() + 1 >= mostLines) {
            // The last line shown takes the rest of the text, cut at its end when it goes on.
            const QString rest = flat.mid(line.textStart()).trimmed();
            shown.lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            // The text counts as cut when eliding changed the rest or when the prefix had already
            // dropped its end.
            shown.cut = shown.lines.back() != rest || flat.size() < text.size();
            break;
        }
        shown.lines << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return shown;
}

QStringList ClampedText::linesAt(int width) const { return clamped(text_, font(), width, mostLines_).lines; }

int ClampedText::heightForWidth(int width) const {
    // An empty text still takes the height of one line.
    return static_cast<int>(std::max<qsizetype>(linesAt(width).size(), 1)) * fontMetrics().lineSpacing();
}

QSize ClampedText::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int width = std::min(metrics.horizontalAdvance(text_) + 1, metrics.averageCharWidth() * kHintCharacters);
    return {width, heightForWidth(width)};
}

QSize ClampedText::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(QStringLiteral("…")) * 3, metrics.lineSpacing()};
}

void ClampedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(colour_);
    const QFontMetrics metrics = fontMetrics();
    // drawText() takes the baseline, not the top, so the first line starts one ascent down.
    int baseline = metrics.ascent();
    for (const QString& line : shownLines()) {
        painter.drawText(0, baseline, line);
        baseline += metrics.lineSpacing();
    }
}

}  // namespace tarvi
