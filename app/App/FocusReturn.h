#pragma once

#include <vector>

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tarvi {

// Gives the keys back when the window that has them goes away. A sheet, alert or dialog hands
// them to the window it stood over (its own project window), whichever window had them before
// it: a window manager hands them to the window focused last, which after a visit to another
// project window is that other project. A window that stood over none, or over none still shown,
// hands them to the window active before it, else to the newest one shown; without a window
// manager (a bare X server) nothing else would, and then the menu shortcuts, which reach only
// the active window, would stop working while the single keys still arrive. A window that came
// up meanwhile keeps the keys, and keys another application took are left there. Main thread only.
class FocusReturn : public QObject {
    Q_OBJECT
public:
    explicit FocusReturn(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window with the keys as it goes away, and what is known of the windows then.
    struct Departure {
        QPointer<QWidget> window;
        std::vector<QPointer<QWidget>> stoodOver;  // the windows it stood over, nearest first
        QPointer<QWidget> before;                  // the window with the keys before it
        std::vector<QPointer<QWidget>> shown;      // our windows shown as it went
    };
    Departure departure() const;

    void follow();
    // Makes a window active when the departed one had the keys and no new window took them.
    void giveBack(const Departure& gone);

    // The window with the keys last, and the one before it.
    QPointer<QWidget> current_;
    QPointer<QWidget> previous_;
    // Whether one of ours has had the keys since they were last given back or left for another
    // application.
    bool held_ = false;
};

}  // namespace tarvi
