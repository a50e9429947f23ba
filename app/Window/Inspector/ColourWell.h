#pragma once

#include <QAbstractButton>
#include <QColorDialog>
#include <QPointer>

#include <functional>
#include <string>


namespace tarvi {

// A small swatch of a stored colour text. Clicked, it opens the platform's colour dialog without
// opacity, non-modal, and reports every colour the user passes through, live, as its hex text.
class ColourWell : public QAbstractButton {
    Q_OBJECT
public:
    using Picked = std::function<void(const std::string& hex)>;

    ColourWell(const std::string& hex, QString help, Picked picked, QWidget* parent = nullptr);
    ~ColourWell() override;

    const std::string& hex() const { return hex_; }
    // The stored colour after a project change; an open dialog is left alone.
    void setHex(const std::string& hex);
    // The dialog while it is open.
    QColorDialog* dialog() const { return dialog_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openDialog();

    std::string hex_;
    Picked picked_;
    QPointer<QColorDialog> dialog_;
};

}  // namespace tarvi
