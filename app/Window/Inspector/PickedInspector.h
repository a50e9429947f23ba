#pragma once

#include <QWidget>

#include <optional>

#include "core/Format/Project.h"

class QVBoxLayout;

namespace tarvi {

class Editor;

// The inspector tab's content: one inspector for what the browser holds or the timeline has
// picked, in a view that scrolls as a whole.
class PickedInspector : public QWidget {
    Q_OBJECT
public:
    // What is inspected, first match wins (the first three only while the browser is followed).
    enum class Shown { clips, clip, source, footage, generator, shot, overlay, sound, music, caption, video, nothing };

    explicit PickedInspector(Editor& editor, QWidget* parent = nullptr);

    // The inspector the editor's state chooses now, with the id of its item (none for nothing).
    struct Choice {
        Shown shown = Shown::nothing;
        std::optional<Uuid> item;
        bool operator==(const Choice&) const = default;
    };
    Choice choice() const;
    // The view showing the present choice.
    QWidget& shownView() const { return *shown_; }

    // Shows the clip in the browser: its source in the sidebar, then the clip held from its start.
    void reveal(const Clip& clip);

private:
    void refresh();
    std::unique_ptr<QWidget> build(const Choice& choice);

    Editor& editor_;
    QVBoxLayout* column_;
    std::optional<Choice> choice_;
    QWidget* shown_ = nullptr;  // owned by the column's widget
};

}  // namespace tarvi
