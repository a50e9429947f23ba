#pragma once

#include <vector>

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tarvi {

// Keeps a window within the free area of its screen (the screen less its panels): at its own size
// and centred where that fits, smaller where the screen is, its minimum size giving way below
// that, and a frame kept from an earlier opening moved and shrunk into the area rather than
// centred. A window centred where another of its kind stands moves down and right from it, so
// that both show.
//
// The window is placed before it is mapped, so that its place is the program's own, which a
// window manager keeps, and not one the window manager picks. The frame's decorations are the
// window manager's (FrameExtents): asked for as the window is made, so that they are mostly
// known by the time it shows; else those of another framed window of the program stand in for
// them, else a generous guess that keeps the frame inside. Once the window manager announces the
// window's own, the window is fitted once more with them, but only while it still stands where it
// was put: whatever moved or resized it since (a person's drag, the window manager on their
// behalf) stands, and the window is never fitted again until it is shown anew. A platform that
// draws to no screen (offscreen) has only a stand-in for one, and its windows keep their size.
// Main thread only.
class ScreenFit : public QObject, public QAbstractNativeEventFilter {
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

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The decorations round the window: its own once announced, else the best stand-in.
    QMargins decorations() const;
    // The one fit more, with the decorations the window manager announced for the window.
    void refit();
    void fit(const QMargins& decorations);

    QWidget& window_;
    QSize minimum_;
    bool centred_ = true;
    // The window's own rectangle as the program asked for it, before the first fit.
    QRect wish_;
    // The window's own rectangle where the last fit put it.
    QRect put_;
    // The decorations the window was last fitted with.
    QMargins fittedWith_;
    // Whether the window waits for the window manager to announce its decorations, for one fit more.
    bool awaiting_ = false;
};

}  // namespace tarvi
