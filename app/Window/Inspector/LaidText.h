#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>

class QPainter;

namespace tarvi {

// A text wrapped at word boundaries (and inside a word too long for the width) and at its own line
// breaks, laid out once for a width and font, then drawn again and again without laying it out or
// allocating: the rows of the long lists keep one each.
class LaidText {
public:
    explicit LaidText(const QString& text = QString(), Qt::Alignment align = Qt::AlignLeft);

    QString text() const { return laid_.text(); }
    // Whether it is laid out for the width and font already, so that height() costs nothing.
    bool laidOut(double width, const QFont& font) const { return width == width_ && font == font_; }
    // The height of the text wrapped at `width`.
    double height(double width, const QFont& font);
    // Draws it in the box of `width` whose top left corner is `at`, in the painter's pen.
    void draw(QPainter& painter, QPointF at, double width, const QFont& font);

private:
    void layOut(double width, const QFont& font);

    QStaticText laid_;
    double width_ = -1;
    QFont font_;
};

}  // namespace tarvi
