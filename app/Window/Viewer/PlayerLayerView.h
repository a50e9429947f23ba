#pragma once

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<Playback> playback_;
    QMetaObject::Connection frames_;
    QColor backdrop_ = Qt::transparent;
};

}  // namespace tarvi
