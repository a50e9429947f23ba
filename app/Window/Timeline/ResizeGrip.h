#pragma once

#include <optional>

#include <QWidget>

namespace tarvi {

class Editor;

// A clear strip along the top of the timeline pane: dragging it up or down makes the timeline
// taller or shorter through the editor's resizeTimeline, which receives each movement's share of
// the drag, so that the shares add up to the whole drag. The drag is measured on the screen, since
// the grip moves with the divider it drags. Main thread only.
class ResizeGrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int gripHeight = 5;
    // How far the pointer must move before a press becomes a drag.
    static constexpr double leastDrag = 1;

    explicit ResizeGrip(Editor& editor, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Editor& editor_;
    // Where the press was, on the screen.
    std::optional<QPointF> pressed_;
    // The vertical drag already passed on; none until the drag starts.
    std::optional<double> last_;
};

}  // namespace tarvi
