#pragma once

#include <optional>

#include <QWidget>

class QScrollArea;
class QScrollBar;
class QStackedWidget;
class QVariantAnimation;

namespace tarvi {

class Editor;
class Preferences;
class ResizeGrip;
class TimelineTrack;
class WheelTurner;

// The timeline pane at the bottom of a project window: the tool row, then, for the open video, a
// vertically scrolling area holding the column of the track headers and the track, with the
// track's horizontal scroll bar under it; without an open video, "No video open" and a button
// that asks for a new one. It keeps the playhead in view while the video plays. It holds no project
// state: the track reads the editor and changes the project only through it. Main thread only.
class TimelineView : public QWidget {
    Q_OBJECT
public:
    static constexpr int toolRowHeight = 32;
    static constexpr double headerWidthUnset = 136;
    static constexpr double narrowestHeaders = 72;
    static constexpr double widestHeaders = 280;
    static constexpr int followMilliseconds = 200;

    TimelineView(Editor& editor, Preferences& preferences, QWidget* parent = nullptr);
    ~TimelineView() override;

    TimelineTrack& track() { return *track_; }
    // The row above the track, for the timeline's tools.
    QWidget& toolRow() { return *toolRow_; }
    // The column left of the track, for its headers; shown while the editor's headers are on.
    QWidget& headerColumn() { return *headerColumn_; }

    // The track x at the left edge of the visible part, its width and the visible height.
    double offset() const;
    double visibleWidth() const;
    double paneHeight() const;
    const std::optional<double>& frozen() const;

    // Keeps the playhead in view while the video plays and no gesture holds the track: once it
    // passes 40 points before the right edge, or leaves at the left, the track scrolls over 0.2 s,
    // easing out, so that it stands 40 points from the left.
    void follow(double scale);
    // Where a follow is scrolling to, while it does.
    std::optional<double> scrollTarget() const;
    // The width of the headers' column: "trackHeaders.width" held to 72 … 280, 136 when unset
    // or not a number.
    double headerWidth() const;
    const WheelTurner& wheelTurner() const { return *turner_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* emptyPage();
    QWidget* videoPage();
    void showVideo();
    void placeHeaders();
    void updateScrollBar();
    void timeMoved();

    Editor& editor_;
    Preferences& preferences_;
    QWidget* toolRow_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QScrollArea* area_ = nullptr;
    QWidget* headerColumn_ = nullptr;
    QWidget* scrollBarInset_ = nullptr;
    TimelineTrack* track_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    QVariantAnimation* scrolling_ = nullptr;
    WheelTurner* turner_ = nullptr;
    ResizeGrip* grip_ = nullptr;
    // The player's time in whole tenths of a second when the playhead was last followed.
    std::optional<double> followedTenth_;
};

}  // namespace tarvi
