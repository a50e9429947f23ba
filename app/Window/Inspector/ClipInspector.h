#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

#include "platform/system/Uuid.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tarvi {

class Editor;
class InspectorSection;

// The one clip held in the browser: its own title, where it comes from, its rating, its
// description with the kit runs and actions, and the first things said in it. The title field
// lives as long as the inspector, which is made for one clip id: a project change updates the
// rows in place and never takes the field from under the user.
class ClipInspector : public QWidget {
    Q_OBJECT
public:
    ClipInspector(Editor& editor, const Uuid& clip, QWidget* parent = nullptr);

    // Rows shown in the "Said" section before the button that opens the transcript.
    static constexpr int saidRows = 6;
    // Lines of its text each of those rows shows at most.
    static constexpr int saidLines = 2;

private:
    void refresh();
    std::unique_ptr<QWidget> clipRows();
    std::unique_ptr<QWidget> description() const;
    std::unique_ptr<QWidget> said() const;

    Editor& editor_;
    Uuid clip_;
    std::optional<std::string> shownName_;
    // The "Clip" section's controls, gone while it is folded.
    QPointer<QLineEdit> title_;
    QPointer<QLabel> source_;
    QPointer<QLabel> starts_;
    QPointer<QLabel> length_;
    QPointer<QComboBox> rating_;
    QVBoxLayout* column_;
    InspectorSection* description_ = nullptr;
    InspectorSection* said_ = nullptr;
};

}  // namespace tarvi
