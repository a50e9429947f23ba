#pragma once

#include <QDialog>

#include "app/Window/Controls/CloseSheet.h"

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace tarvi {

// A sheet over a project window: a window-modal dialog of a fixed width whose content is one
// vertical stack inside a margin of 20 on every edge. Escape cancels (by default it only closes
// the sheet) and Return presses the confirming button. The sheet closes itself only through the
// CloseSheet its presenter gives it. Main thread only.
class Sheet : public QDialog {
    Q_OBJECT
public:
    Sheet(int width, int spacing, QWidget* parent = nullptr);

    void setCloseSheet(CloseSheet close) { close_ = std::move(close); }

    // Escape, and the window's close button.
    void reject() override;

protected:
    bool event(QEvent* event) override;

    QVBoxLayout& stack() const { return *stack_; }
    // Calls the presenter's close action.
    void dismiss() const { close_(); }
    // What Escape does: Cancel.
    virtual void cancel() { dismiss(); }

    // A row of a flexible space, then "Cancel" (which runs cancel()) and the confirming button
    // that Return presses.
    QHBoxLayout* buttons(QPushButton* confirm);
    // A button that Return never presses.
    static QPushButton* plainButton(const QString& title);
    // The "Cancel" of buttons(); null before.
    QPushButton* cancelButton() const { return cancelButton_; }

private:
    void fit();

    QVBoxLayout* stack_;
    QPushButton* cancelButton_ = nullptr;
    CloseSheet close_;
};

}  // namespace tarvi
