/*
 * Finds project windows by casting widgets sideways to EditorWindow, which succeeds only for a
 * window class that derives from both.
 */
#include "app/MCP/EditorWindow.h"

#include <QApplication>
#include <QWidget>

namespace tarvi {

Editor* frontEditor() {
    if (const auto* window = dynamic_cast<const EditorWindow*>(QApplication::activeWindow())) return window->editor();
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (const auto* window = dynamic_cast<const EditorWindow*>(widget)) return window->editor();
    }
    return nullptr;
}

}  // namespace tarvi
