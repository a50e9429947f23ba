#pragma once

#include <functional>

#include "app/Window/Controls/ReturnButton.h"
#include "platform/system/Files.h"

namespace tarvi {

// One recent project on the start window: the package name without its extension over its folder
// (the home folder written "~"), both cut in the middle when too long; tinted while the pointer is
// over it. A click, Space or Return opens the project; its context menu shows it in the file manager.
class RecentRow : public ReturnButton {
    Q_OBJECT
public:
    RecentRow(Path file, std::function<void(const Path&)> open, std::function<void(const Path&)> showInFiles,
              QWidget* parent = nullptr);

    const Path& file() const { return file_; }
    // The row's two lines as written in full.
    QString title() const;
    QString folder() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Whether the row is tinted: the pointer is over it.
    bool lit() const;

    Path file_;
    std::function<void(const Path&)> showInFiles_;
    bool hovering_ = false;
};

}  // namespace tarvi
