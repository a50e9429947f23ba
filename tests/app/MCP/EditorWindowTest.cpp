#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/MCP/EditorWindow.h"
#include "app/Support/EditorHarness.h"

namespace tarvi {
namespace {

// A top-level window standing for a project window.
class StandInWindow : public QWidget, public EditorWindow {
public:
    explicit StandInWindow(Editor* editor) : editor_(editor) {}
    Editor* editor() const override { return editor_; }

private:
    // Borrowed: the harnesses are declared before the windows in the test and so outlive them.
    Editor* editor_;
};

TEST(EditorWindow, TheActiveProjectWindowsEditorElseTheFirstProjectWindows) {
    EXPECT_EQ(frontEditor(), nullptr);
    QWidget settings;  // not a project window
    QApplication::setActiveWindow(&settings);
    EXPECT_EQ(frontEditor(), nullptr);

    EditorHarness one;
    EditorHarness two;
    StandInWindow first(one.editor.get());
    // The settings window was the last one made active, so this is the fallback to the first
    // project window.
    EXPECT_EQ(frontEditor(), one.editor.get());

    StandInWindow second(two.editor.get());
    QApplication::setActiveWindow(&second);
    EXPECT_EQ(frontEditor(), two.editor.get());
    QApplication::setActiveWindow(&first);
    EXPECT_EQ(frontEditor(), one.editor.get());
}

}  // namespace
}  // namespace tarvi
