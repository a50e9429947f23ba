#pragma once

#include <QPlainTextEdit>

namespace tarvi {

// A text field that grows downwards with its text, wrapped at its width, from `leastLines` to
// `mostLines` lines, and scrolls within itself only beyond that; it never scrolls sideways. With `returnSubmits`, Return sends submitted() instead of
// starting a new line (Shift-Return still does); Escape always sends escaped(). Main thread only.
class GrowingField : public QPlainTextEdit {
    Q_OBJECT
public:
    GrowingField(const QString& placeholder, int leastLines, int mostLines, bool returnSubmits,
                 QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Replaces the text unless it is the same, keeping the cursor at the end.
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The field took another height: what holds it may make room.
    void heightChanged();
    void submitted();
    void escaped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The height that shows `lines` lines of text.
    int heightFor(int lines) const;
    // The lines of the text as laid out at the present width, wrapped ones counted.
    int laidLines() const;
    void fit();

    int leastLines_;
    int mostLines_;
    bool returnSubmits_;
};

}  // namespace tarvi
