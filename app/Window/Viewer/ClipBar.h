#pragma once

#include <QWidget>

#include <optional>

namespace tarvi {

class Editor;
class MarkLayer;
class ScrubStrip;

// The 38-high bar in the source viewer's transport: the source player's span (the held clip, or
// the whole held source) across its width, showing from back to front the footage's stills, the
// clips of a whole held source, the marked range, the held clip's marks, the bookmarks and the
// playhead. A press seeks the source player; a drag of more than 3 also marks a range. Its
// context menu is the range menu. Main thread only.
class ClipBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 38;

    explicit ClipBar(Editor& editor, QWidget* parent = nullptr);

    // The x of a source time on the bar.
    double xOf(double time) const;
    ScrubStrip& strip() const { return *strip_; }
    // The tooltip at a point: the front-most bookmark's note or tag, else a clip's title.
    std::optional<QString> tipAt(const QPointF& point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    double lower() const;
    double length() const;
    // The source time under an x, the fraction held to the bar.
    double timeAt(double x) const;
    void follow(double x);
    void showSource();
    void movePlayhead();
    QRectF playheadRect() const;
    QRectF bookmarkRect(double at) const;
    void drawMarks(QPainter& painter) const;

    Editor& editor_;
    ScrubStrip* strip_;
    MarkLayer* marks_;
    QRectF playhead_;
    std::optional<double> pressedAt_;
};

}  // namespace tarvi
