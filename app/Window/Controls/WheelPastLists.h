#pragma once

#include <QObject>

namespace tarvi {

// A wheel turned over a drop-down list never changes its choice, whether the list has the keys or
// not: it scrolls the pane under the pointer as over any other part of that pane, and does
// nothing where no pane scrolls. A person turns the wheel to move through a pane, and a choice the
// pointer happens to pass over must not change, nor be saved, on the way; the keys still change
// the choice of a list that has them. Nor does the wheel give any control the keys: the keys stay
// where the person left them. An application event filter, installed for its lifetime, before the
// windows are made; main thread only.
class WheelPastLists : public QObject {
    Q_OBJECT
public:
    explicit WheelPastLists(QObject* parent = nullptr);
    ~WheelPastLists() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tarvi
