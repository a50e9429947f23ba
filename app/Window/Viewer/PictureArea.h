#pragma once

#include <QWidget>

#include <functional>

namespace tarvi {

// A viewer's picture area: black, with its layers as children. A press anywhere on it, or on a
// child it watches, is told to the viewer (which takes the focus); so are the keys coming to it
// by Tab, and every new size.
class PictureArea : public QWidget {
    Q_OBJECT
public:
    PictureArea(std::function<void()> pressed, std::function<void()> resized, QWidget* parent);

    // Lays a viewer out from top to bottom: its header, this area taking the height left, and
    // its transport.
    void stack(QWidget& viewer, QWidget* header, QWidget* transport);

    // Presses on the child (which takes them itself) also count as presses on the area.
    void watch(QWidget* child);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> pressed_;
    std::function<void()> resized_;
};

}  // namespace tarvi
