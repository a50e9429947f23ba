#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace tarvi {

// One line of text that is shortened with an ellipsis where its space runs out, never wrapped;
// while it is, the whole text is its tooltip (unless it was given one of its own). It asks for its
// full width but accepts less. Only the start of a very long text is laid out
// (ShapedText), which no line has room for anyway.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    ElidedLabel(QString text, const QFont& font, QColor colour, Qt::TextElideMode elide, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(QString text);
    void setColour(const QColor& colour);
    const QColor& colour() const { return colour_; }
    // The text as drawn at the present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString text_;
    // The part of the text that is laid out.
    QString shaped_;
    QColor colour_;
    Qt::TextElideMode elide_;
};

}  // namespace tarvi
