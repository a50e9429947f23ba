#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "core/Format/Captions.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace tarvi {

class Editor;
class SliderRow;

// A picked caption of the open video, a whole transcript line or one hand-made piece of it: its
// "Big" and "Hidden" marks and its placement on the frame, with buttons that take its own
// placement away and give the line back the transcript's times. A piece without a mark or a move
// of its own shows its line's. Made for one line and piece, it shows project changes in place.
class CaptionInspector : public QWidget {
    Q_OBJECT
public:
    CaptionInspector(Editor& editor, const Uuid& line, std::optional<int> piece, QWidget* parent = nullptr);

    // The marks read and written together, on the picked piece or else the line.
    struct Marks {
        std::optional<bool> big;
        std::optional<bool> hidden;
        std::optional<Move> move;
    };

private:
    // The line's override in the open video's look, or a fresh one.
    CaptionLine override() const;
    std::unique_ptr<QWidget> content();
    void refresh();
    void change(const std::string& name, const std::function<void(Marks&)>& body);
    // A slider's change of the starting placement, one component of it.
    void place(const std::function<void(Placement&)>& body);

    Editor& editor_;
    Uuid line_;
    std::optional<int> piece_;
    QPointer<QLabel> text_;
    QPointer<QCheckBox> big_;
    QPointer<QCheckBox> hidden_;
    QPointer<SliderRow> across_;
    QPointer<SliderRow> down_;
    QPointer<SliderRow> size_;
    QPointer<SliderRow> tilt_;
    QPointer<QPushButton> resetTiming_;
};

}  // namespace tarvi
