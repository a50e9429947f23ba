#pragma once

#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QPointer>

namespace tarvi::Handback {

// How work off the main thread hands its result back to a QObject: on the main thread only, and
// only while the object still exists, which the main thread checks through a QPointer made before
// the work started. A page, sheet or view deleted meanwhile never sees the result; the work
// itself finishes (or stops, when told to) unseen. Never QFuture::then(object, …): with Qt 6.4
// its continuation runs on the worker, which checks the object there and then posts to it, so a
// deletion on the main thread in between leaves the worker posting to freed memory.
// A coroutine that is a member follows the same rule with a QPointer to its object, checked after
// every co_await: QCoro resumes it from a QFutureWatcher on the main thread, as whenDone does.

// Calls done(result) on the main thread once work has finished, if receiver still exists then.
// Work that threw or was cancelled has no result: done is not called, as with QFuture::then.
// Main thread only.
template <typename T, typename Done>
void whenDone(QObject& receiver, const QFuture<T>& work, Done done) {
    // Owned by nobody and deleted once it has told, so that the receiver going away takes nothing
    // from under a delivery in progress.
    auto* watcher = new QFutureWatcher<T>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, guard = QPointer<QObject>(&receiver), done = std::move(done)]() mutable {
                         watcher->deleteLater();
                         if (!guard || watcher->isCanceled()) return;
                         std::optional<T> result;
                         try {
                             result.emplace(watcher->result());
                         } catch (...) {
                             return;
                         }
                         done(std::move(*result));
                     });
    watcher->setFuture(work);
}

// From any thread: calls call(*receiver) on the main thread, if receiver (a pointer made on the
// main thread) still points at something then.
template <typename Receiver, typename Call>
void post(QPointer<Receiver> receiver, Call call) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [receiver = std::move(receiver), call = std::move(call)]() mutable {
            if (receiver) call(*receiver);
        },
        Qt::QueuedConnection);
}

}  // namespace tarvi::Handback
