#pragma once

#include <vector>

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace tarvi {

// The one ring round the control that has the keys, in every window of the application. It is
// drawn above everything the window shows, so a control that paints itself, a list, or an area
// covered by its own children wears the same ring as a button, and no control draws one of its
// own. It shows while the keys lead: from a window opened or a key pressed until the next click, as
// on the desktops. So every window, the first one too, rings its first control as it opens, Tab
// goes on from the control ringed, and a click hides the ring; a window restored from minimised
// brings no ring back. Installed once on the application; main thread only.
class FocusRing : public QObject {
    Q_OBJECT
public:
    explicit FocusRing(QObject* parent = nullptr);
    ~FocusRing() override;

    // The control that wears the ring when `focused` has the keys: a widget standing in for its
    // parent (a spin box's text) rings the parent.
    static QWidget& ringed(QWidget& focused);
    // Where the ring goes round the control, in its window's coordinates: the control's own
    // rectangle, cut to what its parents show of it. Empty when nothing of it shows.
    static QRect frameOf(const QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void place();

    QPointer<QWidget> control_;
    // The control and its parents up to its window, whose moves move the ring.
    std::vector<QPointer<QWidget>> watched_;
    QPointer<QWidget> layer_;
    bool keysLead_ = false;
};

}  // namespace tarvi
