#pragma once

#include <functional>
#include <vector>

#include <QList>
#include <QUrl>
#include <QWidget>

#include "platform/system/Files.h"

namespace tarvi {

// The welcome window's content: the application's name and version with New Project and Open
// Project at the left, the recent projects (or a hint when there are none) at the right. Project
// packages dropped on it are opened.
class StartView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{820, 470};
    static constexpr int kListWidth = 320;

    struct Actions {
        std::function<void()> newProject;
        std::function<void()> openProject;
        std::function<void(const Path&)> open;
        std::function<void(const Path&)> showInFiles;
    };

    // `recents`: newest first; those no longer on disk are left out.
    StartView(const std::vector<Path>& recents, Actions actions, QWidget* parent = nullptr);

    const std::vector<Path>& recents() const { return recents_; }
    // The dropped files that are project packages (exactly the project extension), in order.
    static std::vector<Path> projectsAmong(const QList<QUrl>& dropped);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* leftColumn();
    QWidget* rightColumn();

    std::vector<Path> recents_;
    Actions actions_;
    bool dropping_ = false;
};

}  // namespace tarvi
