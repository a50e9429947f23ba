#pragma once

#include <memory>
#include <optional>

#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>

#include "core/Format/Video.h"
#include "platform/system/Uuid.h"

class QMenu;

namespace tarvi {

class Editor;
class RowList;
class RowModel;
class RowStills;

// The Video Projects page: one row per video of the project, in its order, the open one selected
// and in semibold. Picking a row opens its video; a double click or "Rename" edits its title in
// place; the menu duplicates, copies the tag and deletes. Without videos it offers a new one.
// Main thread only.
class VideoList : public QStackedWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 38;

    explicit VideoList(Editor& editor, QWidget* parent = nullptr);

    RowList& list() { return *list_; }
    RowStills& stills() { return *stills_; }
    // The title field while a video is being renamed.
    QLineEdit* field() const { return field_; }
    // Turns the video's title into a field holding it, focused and selected.
    void startRenaming(const Uuid& video);
    // A row's context menu.
    std::unique_ptr<QMenu> menuFor(const Video& video);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Painter;

    void follow();
    void takeOpenVideo();
    void open(const std::optional<Uuid>& video);
    void finishRenaming();
    void placeField();
    void showMenu(const QPoint& at);

    Editor& editor_;
    RowList* list_;
    RowModel* model_;
    RowStills* stills_;
    std::optional<Uuid> renaming_;
    QPointer<QLineEdit> field_;
    bool taking_ = false;
};

}  // namespace tarvi
