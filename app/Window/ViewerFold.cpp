#include "app/Window/ViewerFold.h"

#include "app/Editor/Editor.h"

namespace tarvi {

ViewerFold::ViewerFold(Editor& editor, QSplitter& split) : QObject(&split), editor_(editor), split_(&split) {
    connect(&editor, &Editor::sidebarChanged, this, &ViewerFold::follow);
}

void ViewerFold::follow() {
    if (!split_ || split_->count() < 2) return;
    // A hidden pane gives its room to the browser and gets it back when shown again.
    const bool fold = editor_.sidebar().kind == SidebarPick::Kind::toolkit;
    split_->widget(0)->setVisible(!fold);
}

}  // namespace tarvi
