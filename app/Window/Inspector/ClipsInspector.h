#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace tarvi {

class ClipActions;
class Editor;

// Two or more clips picked in the browser: how many, how long together, how many are described,
// with buttons to place them and the clip actions for all of them. It follows the browser's picks
// itself, so picking one more clip updates it in place.
class ClipsInspector : public QWidget {
    Q_OBJECT
public:
    explicit ClipsInspector(Editor& editor, QWidget* parent = nullptr);

private:
    std::unique_ptr<QWidget> content();
    void refresh();

    Editor& editor_;
    // The section's controls, gone while it is folded.
    QPointer<QWidget> rows_;
    QLabel* picked_ = nullptr;
    QLabel* together_ = nullptr;
    QLabel* described_ = nullptr;
    ClipActions* actions_ = nullptr;
};

}  // namespace tarvi
