#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include "app/Editor/Editor.h"

namespace tarvi {

class FocusLine;
class MarkLayer;
class PaneHeader;
class PictureArea;
class Playback;
class PlayerLayerView;
class TransportBar;
class VideoStrip;

// The pane that plays the open video: a header with its title and aspect, the program picture
// in the video's aspect with the messages that explain an empty or broken picture, the exact
// source frame at an edge being trimmed or slipped, and the transport with the video strip. Its
// one state of its own is the edge player, which is only ever sought. Main thread only.
class VideoViewer : public QWidget {
    Q_OBJECT
public:
    explicit VideoViewer(Editor& editor, QWidget* parent = nullptr);
    ~VideoViewer() override;

    // What the parts show now.
    QString title() const;
    std::optional<QString> subtitle() const;
    // The file name of the missing source under the playhead.
    std::optional<QString> missingHere() const;
    // The message over the picture: no video, or the hint for a video without cuts.
    std::optional<QString> message() const;

    Playback& edgePlayer() const { return *edge_; }
    PlayerLayerView& edgeView() const { return *edgeView_; }
    PlayerLayerView& programView() const { return *program_; }
    TransportBar& transport() const { return *transport_; }
    VideoStrip& strip() const { return *strip_; }
    QWidget& pictureArea() const;
    bool focusShown() const;

private:
    void refresh();
    void place();
    void followEdge();
    void showEdge();
    void drawLabels(QPainter& painter) const;
    void drawProblem(QPainter& painter) const;

    Editor& editor_;
    std::unique_ptr<Playback> edge_;
    std::optional<Editor::Edge> shownEdge_;
    // The missing file named over the picture, to notice when the playhead crosses into another.
    std::optional<QString> shownMissing_;
    PaneHeader* header_;
    PictureArea* area_;
    PlayerLayerView* program_;
    MarkLayer* labels_;
    PlayerLayerView* edgeView_;
    MarkLayer* problem_;
    FocusLine* focus_;
    VideoStrip* strip_;
    TransportBar* transport_;
};

}  // namespace tarvi
