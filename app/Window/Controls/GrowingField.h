#pragma once

#include <QPlainTextEdit>

namespace tarvi {

// A text field that grows downwards with its text, from `leastLines` to `mostLines` lines, and
// scrolls within itself beyond that. With `returnSubmits`, Return sends submitted() instead of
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
    void submitted();
    void escaped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The height that shows `lines` lines of text.
    int heightFor(int lines) const;
    void fit();

    int leastLines_;
    int mostLines_;
    bool returnSubmits_;
};

}  // namespace tarvi
