#pragma once

#include <QWidget>

namespace tarvi {

// A panel on the raised colour at 45% in a rounded rectangle of radius 8, padded 10 pixels, with an
// optional hairline border: the cards and boxes of the idea and toolkit pages. Main thread only.
class RaisedPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int padding = 10;

    explicit RaisedPanel(bool bordered = false, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool bordered_;
};

// A short text on a capsule of the raised colour, in the small font and the secondary colour.
class Badge : public QWidget {
    Q_OBJECT

public:
    Badge(QString text, int sidePadding, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int sidePadding_;
};

}  // namespace tarvi
