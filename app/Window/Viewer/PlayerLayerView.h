#pragma once

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <optional>

namespace tarvi {

class Playback;

// Shows the picture of a preview player: the frame it reported last, drawn from the player's
// own pixels (never converted or copied), fitted inside the view with its aspect kept and
// centred. What lies around it is the viewer's. Main thread only.
class PlayerLayerView : public QWidget {
    Q_OBJECT
public:
    explicit PlayerLayerView(Playback* playback, QWidget* parent = nullptr);

    // Shows another player (or none) in place, from its next report on.
    void setPlayback(Playback* playback);
    Playback* playback() const { return playback_; }
    // A colour filled behind the picture; none (transparent) at first.
    void setBackdrop(const QColor& colour);

    // The largest rectangle of the picture's aspect inside the area, centred; the whole area
    // when the picture has no size.
    static QRectF fitted(const QSizeF& picture, const QRectF& area);
    // The part of a video's size its pictures are drawn at to fill `shown` device pixels across:
    // never less than shown, in steps of an eighth, so that resizing the window draws the video
    // anew only now and then. None for a view with no room.
    static std::optional<double> previewScale(double shown, double video);

    // How many paints showed another picture than the paint before: the changes a person saw.
    int paintedPictures() const { return painted_; }

signals:
    // A paint showed another picture than the paint before, told while it paints; `picture` is
    // the image's cache key.
    void newPicturePainted(qint64 picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<Playback> playback_;
    QMetaObject::Connection frames_;
    QColor backdrop_ = Qt::transparent;
    qint64 lastPainted_ = 0;
    int painted_ = 0;
};

}  // namespace tarvi
