#pragma once

#include <QAbstractButton>

namespace tarvi {

// An on/off switch: a rounded track in the accent colour while on, with its knob at the side of
// the state. Checkable; a click flips it. Its title is its accessible name, shown by the form row
// that holds it.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tarvi
