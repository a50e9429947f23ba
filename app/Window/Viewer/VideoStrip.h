#pragma once

#include <QRectF>
#include <QWidget>

#include <vector>

#include "core/Format/Cut.h"

namespace tarvi {

class Editor;
class MarkLayer;
class ScrubStrip;

// The video viewer's strip: the whole open video from 0 to its length as stills of the footage
// under each moment, with the video player's playhead. A press or drag scrubs the player frame
// exactly, paused while the pointer is down; the release plays on if it was playing. Main thread
// only.
class VideoStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int stripHeight = 38;

    explicit VideoStrip(Editor& editor, QWidget* parent = nullptr);

    // The playhead mark as drawn now.
    QRectF playheadRect() const;
    ScrubStrip& strip() const { return *strip_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double length() const;
    void showVideo();
    void movePlayhead();
    void scrub(double x);

    Editor& editor_;
    // The open video's cuts and their starts on the video, kept for locating quickly.
    std::vector<Cut> cuts_;
    std::vector<double> starts_;
    ScrubStrip* strip_;
    MarkLayer* marks_;
    QRectF playhead_;
    bool scrubbing_ = false;
};

}  // namespace tarvi
