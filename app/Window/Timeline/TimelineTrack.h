#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QPointF>
#include <QWidget>

#include "app/Window/Stills/StillLoader.h"
#include "app/Window/Timeline/BladeLens.h"
#include "app/Window/Timeline/BoxSelection.h"
#include "app/Window/Timeline/CaptionBlockDrag.h"
#include "app/Window/Timeline/LaneBlock.h"
#include "app/Window/Timeline/Ruler.h"
#include "app/Window/Timeline/TimelineDrop.h"
#include "app/Window/Timeline/TimelineGeometry.h"
#include "app/Window/Timeline/TrackGesture.h"
#include "app/Window/Timeline/TrackHover.h"
#include "app/Window/Timeline/TrackLayout.h"

class QMenu;

namespace tarvi {

class Editor;
class Preferences;

// The scrolling track of the timeline: one widget that paints the visible part of the open video's
// rows (ruler, shots, layered overlays, the picture row of cuts, captions, overlays, sounds and
// music) under the playhead, and turns presses into the rows' actions. The rows are painters with
// hit tests in track coordinates, not widgets: x = 0 is video time 0 and the widget shows the
// track from x = `offset`; y = 0 is the top of the ruler and of the widget.
//
// What the rows show is worked out when the project, the open video, the missing sources or the
// look settings change, never per paint. Main thread only.
class TimelineTrack : public QWidget {
    Q_OBJECT
public:
    TimelineTrack(Editor& editor, Preferences& preferences, QWidget* parent = nullptr);
    ~TimelineTrack() override;

    // The track x shown at the widget's left edge.
    double offset() const { return offset_; }
    void setOffset(double offset);
    // The scale held while a trim or slip is under way; none otherwise.
    const std::optional<double>& frozen() const { return geometry_.frozen; }
    void setFrozen(std::optional<double> scale);

    // Points per second for the open video now.
    double scale() const;
    // The width of the content, and its height (the bottom of the last row).
    double contentWidth() const;
    double contentHeight() const { return geometry_.height(); }
    const TimelineGeometry& geometry() const { return geometry_; }
    const TrackLayout& layout() const { return *layout_; }
    // The look the cut views draw with: the stored settings with a snap reach of 8.
    const TimelineLook& look() const { return geometry_.look; }
    const StillLoader& stills() const { return stills_; }

    // Whether a press on the track is being dragged (a seek, a block's move, a gesture on the
    // picture row): the view then holds still instead of following the playhead.
    bool gestureUnderWay() const {
        return seeking_ || blockDrag_.has_value() || captionDrag_.has_value() || picturePress_.has_value();
    }
    // The picture row's gesture under way, if any.
    const std::optional<TrackGesture>& gesture() const { return gesture_; }
    // The pointer hovering over the track, the box of a background drag and a drag over the track.
    const TrackHover& hover() const { return hover_; }
    const BoxSelection& boxSelection() const { return box_; }
    const TimelineDrop& drop() const { return *drop_; }
    // The still under the blade; null while it does not show.
    const BladeLens* lens() const { return lens_.get(); }

    // The track x of a point of the widget.
    double trackX(const QPointF& point) const { return point.x() + offset_; }
    // The context menu for a point of the widget; null where there is none.
    std::unique_ptr<QMenu> menuAt(const QPointF& point);
    // The tooltip for a point of the widget; empty where there is none.
    QString toolTipAt(const QPointF& point) const;

signals:
    // The content's width or height changed.
    void contentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    // The frame of the first picked item in sight, for the menu opened by keys.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    // The frame, in track coordinates, of the first picked item in the rows, row by row.
    std::optional<QRectF> pickedFrame() const;
    // The block of a look row under a point of the widget, or null.
    const LaneBlock* blockAt(const QPointF& point) const;
    // The look rows' blocks and the top of the row they lie in.
    const std::vector<LaneBlock>* rowBlocks(TimelineRow row) const;
    // The caption block under a point of the widget, or null.
    const CaptionBlock* captionAt(const QPointF& point) const;
    // The pointer's shape over a point: the column-resize arrows over a caption's handle.
    void shapePointer(const QPointF& point);

    // Works out the layout again and everything that follows from it.
    void relayout();
    // Reads the look settings and the rows shown; relayouts too when the quiet stretches change.
    void restyle();
    void changed();
    void seekFromRuler(double x);
    void movePlayhead();
    // Asks for the stills of the cuts in view, on the next turn of the event loop.
    void wantStills();
    void loadStills();

    void paintPicture(QPainter& painter, double top, double scale, double from, double to);
    // The insertion marker before the cut at an index (the video's end past the last cut).
    void paintInsertion(QPainter& painter, double top, double scale, std::size_t place);
    // The dashed blade line down the picture row.
    void paintBlade(QPainter& painter, double top);
    // The lines over every row: the drop's moment and the skimmer.
    void paintLines(QPainter& painter, double scale);
    // A press on the picture row at track x, and the movements and release that follow it.
    void pressPicture(double x);
    void movePicture(double x);
    void releasePicture(double x);
    // The pointer over the track at a point of the widget.
    void hoverAt(QPointF point);
    // Repaints the strip a vertical line at track x covers.
    void updateLine(std::optional<double> x);
    // Shows, moves or hides the blade lens.
    void placeLens();

    Editor& editor_;
    Preferences& preferences_;
    std::unique_ptr<TrackLayout> layout_;
    TimelineGeometry geometry_;
    std::vector<TimelineGeometry::Band> bands_;
    StillLoader stills_;
    Ruler ruler_;
    double offset_ = 0;
    double playheadX_ = 0;
    bool stillsAsked_ = false;

    // The gesture under way: a seek on the ruler, or a block's or a caption's drag.
    bool seeking_ = false;
    std::optional<LaneBlockDrag> blockDrag_;
    std::optional<CaptionBlockDrag> captionDrag_;
    // The track x of a press on the picture row, and the gesture it became.
    std::optional<double> picturePress_;
    std::optional<TrackGesture> gesture_;
    QPointF pressed_;
    BoxSelection box_;
    TrackHover hover_;
    TimelineDrop* drop_ = nullptr;
    std::unique_ptr<BladeLens> lens_;
};

}  // namespace tarvi
