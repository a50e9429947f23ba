#pragma once

#include <functional>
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
// up meanwhile keeps the keys, and keys another application took are left there.
//
// Within a window, the keys go back to the control that held them before when the toolkit would
// give them elsewhere: when a window is activated with no control of its own to restore (a new
// window, or its control gone meanwhile) the toolkit gives them to the first stop of the Tab
// order, and when the control holding them is hidden or deleted (an inline edit ending) to the
// next stop or to none. Instead they go to the latest control of that window that held them and
// still shows, else to the window's KeysHome. A control reached by Tab or a click keeps them.
// Main thread only.
class FocusReturn : public QObject {
    Q_OBJECT
public:
    // How a window is given the keys: by default raised and activated through the window
    // manager, which answers later and only where there is one.
    using Activate = std::function<void(QWidget&)>;

    explicit FocusReturn(QObject* parent = nullptr);
    explicit FocusReturn(Activate activate, QObject* parent = nullptr);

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

    // A control took the keys for that reason; whether they were sent on to another.
    bool arrived(QWidget& control, Qt::FocusReason reason);
    // The keys left a control of the active window for none (it was deleted or disabled).
    void lost();
    // Where the keys go back to in the window instead of `fallen`: the control that held them
    // last and still shows, else the window's home; null when neither is there.
    QWidget* returnIn(QWidget& window, const QWidget* fallen) const;
    // The control of the window that held the keys last, shown or not; null when none did.
    QWidget* lastHeldIn(const QWidget& window) const;

    Activate activate_;
    // The window with the keys last, and the one before it.
    QPointer<QWidget> current_;
    QPointer<QWidget> previous_;
    // Whether one of ours has had the keys since they were last given back or left for another
    // application.
    bool held_ = false;
    // The controls that held the keys, each with its window, newest last.
    struct Holder {
        QPointer<QWidget> control;
        QPointer<QWidget> window;
    };
    std::vector<Holder> holders_;
};

}  // namespace tarvi
