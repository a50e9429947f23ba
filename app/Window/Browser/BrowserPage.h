#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "app/Editor/SidebarPick.h"
#include "core/Format/Clip.h"
#include "core/Format/Source.h"

class QWidget;

namespace tarvi {

class Editor;

// Which page the browser shows for the sidebar's pick, the project and the Cards/List choice, with
// what the page receives. The browser keeps a page while its kind and pick stay the same (so its
// own view state lives on) and hands it the new contents; it makes a new page when they change.
struct BrowserPage {
    enum class Kind {
        // The project has no footage yet.
        emptyProject,
        // A clip page without clips: "No clips here".
        noClips,
        // The page of a source the project no longer has, without clips.
        nothing,
        sourceCards,
        clipCards,
        clipList,
        wholeSource,
        videoList,
        bookmarkList,
        ideaCards,
        toolkit,
        layouts,
        generators,
        playbooks,
        sounds,
        music,
    };

    Kind kind = Kind::nothing;
    SidebarPick pick;
    // The clips of a clip page, in the browser's order.
    std::vector<Clip> clips;
    // The source whose whole card leads a source's page.
    std::optional<Source> whole;

    // The page for the editor's sidebar pick now.
    static BrowserPage of(const Editor& editor, bool list);

    // Whether a page made for `other` can show this one.
    bool sameView(const BrowserPage& other) const { return kind == other.kind && pick == other.pick; }

    // A new page view; null for a page of nothing.
    QWidget* make(Editor& editor) const;
    // Hands a page view made for a page of the same view its new contents.
    void refresh(QWidget& view) const;
};

}  // namespace tarvi
