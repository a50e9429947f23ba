#include "app/Window/Inspector/LaidText.h"

#include <QPainter>
#include <QTextOption>
#include <QTransform>

namespace tarvi {

namespace {

// A static text lays plain text out as one paragraph, where a line feed breaks no line: each
// becomes the line separator, which does.
QString withLineBreaks(QString text) { return text.replace(u'\n', QChar::LineSeparator); }

}  // namespace

LaidText::LaidText(const QString& text, Qt::Alignment align) : laid_(withLineBreaks(text)) {
    laid_.setTextFormat(Qt::PlainText);
    QTextOption option(align);
    // A word longer than the width (a pasted address, a run without spaces) is broken where the
    // width ends, as the fields that edit these texts break it, rather than cut at the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    laid_.setTextOption(option);
    laid_.setPerformanceHint(QStaticText::AggressiveCaching);
}

void LaidText::layOut(double width, const QFont& font) {
    if (width == width_ && font == font_) return;
    width_ = width;
    font_ = font;
    laid_.setTextWidth(width);
    laid_.prepare(QTransform(), font);
}

double LaidText::height(double width, const QFont& font) {
    layOut(width, font);
    return laid_.size().height();
}

void LaidText::draw(QPainter& painter, QPointF at, double width, const QFont& font) {
    layOut(width, font);
    if (painter.font() != font) painter.setFont(font);
    painter.drawStaticText(at, laid_);
}

}  // namespace tarvi
