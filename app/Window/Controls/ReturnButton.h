#pragma once

#include <QAbstractButton>

namespace tarvi {

// A button that paints itself and that Return and Enter press as Space and a click do, as the
// desktop's buttons answer every key that activates. For the start window's actions and rows.
class ReturnButton : public QAbstractButton {
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tarvi
