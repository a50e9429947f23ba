#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

namespace tarvi {

// A text as one paragraph (its line breaks read as spaces) wrapped at word boundaries, and inside a
// word longer than the width, onto at most `mostLines` lines of `width`; the last of them is cut
// at its end with an ellipsis when the text goes on (`cut`). Only the text's start that could ever
// show is laid out.
struct Clamped {
    QStringList lines;
    bool cut = false;
};
Clamped clamped(const QString& text, const QFont& font, int width, int mostLines);

// A text wrapped at word boundaries onto at most a given number of lines, the last of them cut
// at its end with an ellipsis when the text goes on. It is exactly as high as the lines it shows
// at its width, so that nothing is cut at its top or bottom and nothing reaches below it.
class ClampedText : public QWidget {
    Q_OBJECT
public:
    ClampedText(QString text, const QFont& font, QColor colour, int mostLines, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // The lines as drawn at the present width.
    QStringList shownLines() const { return linesAt(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesAt(int width) const;

    QString text_;
    QColor colour_;
    int mostLines_;
};

}  // namespace tarvi
