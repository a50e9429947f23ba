#pragma once

#include <QWidget>

namespace tarvi {

// The 2-high accent line along the top of the focused viewer's picture; it takes no clicks and
// keeps itself across the top of its parent, over the parent's other children.
class FocusLine : public QWidget {
    Q_OBJECT
public:
    explicit FocusLine(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
};

}  // namespace tarvi
