#pragma once

#include <QToolButton>

namespace tarvi {

// A button that opens its menu on a press, with the menu's down arrow drawn in room of its own at
// its right end, beside the title and icon rather than over them.
class MenuButton : public QToolButton {
    Q_OBJECT
public:
    explicit MenuButton(QWidget* parent = nullptr);

    // Where the arrow is drawn.
    QRect arrowArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int arrowRoom() const;
};

}  // namespace tarvi
