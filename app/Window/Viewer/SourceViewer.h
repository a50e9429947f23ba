#pragma once

#include <QSizeF>
#include <QWidget>

#include <QCoro/QCoroTask>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/Format/Clip.h"

class QScrollArea;

namespace tarvi {

class ClipBar;
class Editor;
class FramingBoxes;
class FocusLine;
class FramingButton;
class MarkLayer;
class PaneHeader;
class PictureArea;
class PickedClips;
class PlayerLayerView;
class TransportBar;

// The pane in which footage is looked through before it goes into a video: a header naming what
// is held (the clip, the whole source, or several picked clips) with the framing switch, the
// source player's picture with the framing boxes over it when framing is on (or the panel of the
// picked clips, or a message), and the transport with the clip bar. It holds no project state:
// it shows the editor and changes only the viewer focus itself. Main thread only.
class SourceViewer : public QWidget {
    Q_OBJECT
public:
    explicit SourceViewer(Editor& editor, QWidget* parent = nullptr);
    ~SourceViewer() override;

    // What the parts show now.
    QString title() const;
    std::optional<QString> subtitle() const;
    // The message over the empty picture; nothing while the picture or the panel shows.
    std::optional<QString> message() const;
    // The upright size of the loaded source's picture: 16 × 9 until one has been read.
    QSizeF pictureSize() const { return picture_; }

    PickedClips* pickedClips() const;
    FramingBoxes* framingBoxes() const;
    FramingButton& framingButton() const { return *framingButton_; }
    TransportBar& transport() const { return *transport_; }
    ClipBar& clipBar() const { return *clipBar_; }
    QWidget& pictureArea() const;

signals:
    // The picture size read for a newly loaded source is in.
    void pictureSizeRead();

private:
    // The picked clips still in the project when two or more ids are picked; else none.
    std::vector<Clip> picked() const;
    void refresh();
    void place();
    void drawMessage(QPainter& painter) const;
    void readPictureSize();
    QCoro::Task<> readSize(std::uint64_t run, std::string path);

    Editor& editor_;
    FramingButton* framingButton_;
    PaneHeader* header_;
    PictureArea* area_;
    PlayerLayerView* player_;
    FramingBoxes* boxes_;
    // Scrolls the panel of picked clips when the area is too short for it.
    QScrollArea* pickedRoom_;
    PickedClips* picked_;
    MarkLayer* messageLayer_;
    FocusLine* focus_;
    std::optional<QString> message_;
    bool missing_ = false;
    ClipBar* clipBar_;
    TransportBar* transport_;
    QSizeF picture_{16, 9};
    std::uint64_t sizeRun_ = 0;
};

}  // namespace tarvi
