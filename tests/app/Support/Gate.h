#pragma once

#include <QCoro/QCoroSignal>
#include <QCoreApplication>
#include <QObject>

namespace tarvi {

// A point a test coroutine waits at until the test opens it; the waiter resumes inside open(),
// which delivers the queued resumption itself.
class Gate : public QObject {
    Q_OBJECT

public:
    void open() {
        emit opened();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    auto wait() { return qCoro(this, &Gate::opened); }

signals:
    void opened();
};

}  // namespace tarvi
