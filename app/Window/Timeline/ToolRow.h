#pragma once

#include <vector>

#include <QWidget>

#include "platform/system/Uuid.h"

#include "app/Editor/Command.h"
#include "app/Editor/Tool.h"
#include "app/Window/Timeline/ToastTimer.h"

class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;

namespace tarvi {

class Editor;
class ElidedLabel;
class IconButton;
class Keys;
class LookButton;
class Preferences;
class ThinSlider;

// The 32-point bar over the timeline: the track headers switch, the four tools, the menu of the
// project's videos under the open video's title, its length and number of cuts; at the right end
// the window's toast, the menu of the timeline picks (two or more), the look settings, the
// skimming and snapping switches and the zoom slider. It keeps no state of its own: each control
// shows the editor and changes it only through it, and every text naming a key follows the key
// bindings. It also times the toast it shows. Main thread only.
class ToolRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 32;

    ToolRow(Editor& editor, Keys& keys, Preferences& preferences, QWidget* parent = nullptr);
    ~ToolRow() override;

    // "12.3 s · 1 cut" below a minute, "1:02:05 · 40 cuts" from one on.
    static QString lengthText(double length, std::size_t cuts);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    class ToolButton;

    void addTools(QHBoxLayout& row);
    void addVideoMenu(QHBoxLayout& row);
    void addPicksMenu(QHBoxLayout& row);
    void addSwitches(QHBoxLayout& row);
    void addZoom(QHBoxLayout& row);
    // Shows what the editor and the key bindings hold now.
    void refresh();
    void refreshVideos();
    void fillVideoMenu();
    void refreshPicks();
    void refreshToast();
    void chooseVideo(const Uuid& video);
    // The key text of a command's key now.
    QString key(Command command) const;

    Editor& editor_;
    Keys& keys_;
    ToastTimer toastTimer_;
    IconButton* headers_ = nullptr;
    std::vector<ToolButton*> tools_;
    QToolButton* videos_ = nullptr;
    QMenu* videoMenu_ = nullptr;
    QLabel* length_ = nullptr;
    ElidedLabel* toast_ = nullptr;
    QToolButton* picks_ = nullptr;
    QMenu* picksMenu_ = nullptr;
    LookButton* look_ = nullptr;
    IconButton* skimming_ = nullptr;
    IconButton* snapping_ = nullptr;
    ThinSlider* zoom_ = nullptr;
};

}  // namespace tarvi
