#pragma once

namespace tarvi {

class Editor;

// A top-level window that shows one project: how the MCP host finds the editors it may act on.
class EditorWindow {
public:
    virtual ~EditorWindow() = default;
    virtual Editor* editor() const = 0;
};

// The editor of the active window when that is a project window, else the first project
// window's in the application's list of windows, else nothing.
Editor* frontEditor();

}  // namespace tarvi
