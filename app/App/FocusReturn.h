#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tarvi {

// Gives the keys back when the active window goes away: once the window that had them is hidden
// or closed and no other has them, the window active before it (else the newest one shown) is
// made active again. Window managers do this themselves; without one (a bare X server) nothing
// would, and then the menu shortcuts, which reach only the active window, would stop working
// while the single keys still arrive. Main thread only.
class FocusReturn : public QObject {
    Q_OBJECT
public:
    explicit FocusReturn(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    // Makes a window active when the one that had the keys is gone and none has them now.
    void giveBack();

    // The window with the keys last, and the one before it.
    QPointer<QWidget> current_;
    QPointer<QWidget> previous_;
    // Whether one of ours has had the keys since they were last given back.
    bool held_ = false;
};

}  // namespace tarvi
