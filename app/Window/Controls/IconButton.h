#pragma once

#include <QAbstractButton>

#include <functional>

namespace tarvi {

// A plain 24 × 20 symbol button with an on state: on, the symbol is bright over a raised rounded
// field; off, it is dimmer over nothing. Its whole rectangle takes clicks; a click runs the action.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(QString symbol, bool on, const QString& help, std::function<void()> action, QWidget* parent = nullptr);

    bool on() const { return on_; }
    void setOn(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    bool on_;
};

}  // namespace tarvi
