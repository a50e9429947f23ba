#pragma once

#include <QWidget>

#include <functional>

namespace tarvi {

// A transparent layer over a strip on which its owner draws marks, so that the marks lie over
// the strip's pictures; it takes no pointer input. A part of it repainted repaints only that
// part of the strip beneath.
class MarkLayer : public QWidget {
    Q_OBJECT
public:
    using Draw = std::function<void(QPainter&)>;

    MarkLayer(Draw draw, QWidget* parent);

    // A mark drawn at `shown` now lies at `now`: both places are repainted, and `shown` follows.
    void move(QRectF& shown, const QRectF& now);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Draw draw_;
};

}  // namespace tarvi
