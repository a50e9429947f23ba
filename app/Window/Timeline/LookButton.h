#pragma once

#include <QWidget>

namespace tarvi {

class IconButton;
class Preferences;

// The tool row's button for the timeline's look settings: pressing it opens the look form in a
// popup under the button, pressing it again closes it, and a click elsewhere closes it too.
// Main thread only.
class LookButton : public QWidget {
    Q_OBJECT
public:
    explicit LookButton(Preferences& preferences, QWidget* parent = nullptr);
    ~LookButton() override;

    bool open() const { return open_; }
    // The popup holding the form; shown while open.
    QWidget& popup();
    IconButton& button() { return *button_; }

private:
    class Popup;

    void setOpen(bool open);

    IconButton* button_ = nullptr;
    Popup* popup_ = nullptr;
    bool open_ = false;
};

}  // namespace tarvi
