#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace tarvi {

// Keeps a window within the free area of its screen (the screen less its panels): at its own size
// and centred where that fits, smaller where the screen is, its minimum size giving way below
// that, and a frame kept from an earlier opening moved and shrunk into the area rather than
// centred. The frame's decorations are the window manager's, known only once it has framed the
// window: the window is fitted as it shows and once more when they are known, and left where a
// person drags it after that. A window centred where another of its kind stands moves down and
// right from it, so that both show. A platform that draws to no screen (offscreen) has only a
// stand-in for one, and its windows keep their size. Main thread only.
class ScreenFit : public QObject {
    Q_OBJECT
public:
    ScreenFit(QWidget& window, QSize minimum);

    // The window's frame was restored from a kept one: kept there as far as it fits.
    void keepPlace();

    // Where a frame of that size goes in the free area: its size bounded by the area, centred
    // when `centred`, else moved in from the edges it crosses.
    static QRect placed(const QRect& frame, const QRect& free, bool centred);
    // A frame moved down and right by the step until it stands on none of `taken`'s corners,
    // back to the area's top left when it would leave the area.
    static QRect cascaded(QRect frame, const std::vector<QPoint>& taken, int step, const QRect& free);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    QWidget& window_;
    QSize minimum_;
    bool centred_ = true;
    // Whether the window manager has framed the window since it was shown.
    bool framed_ = false;
};

}  // namespace tarvi
