/*
 * Runs the store's calls on a one-thread pool and posts each write's outcome back to this object's
 * thread. A write compares its number with newest_ before touching the store and again on
 * delivery, so one that has been replaced ends without a signal.
 */
#include "app/Settings/KeyQueue.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrent>

#include "app/Settings/KeyStore.h"
#include "platform/system/UserError.h"

namespace tarvi {

KeyQueue::KeyQueue(KeyStore& store, QObject* parent) : QObject(parent), store_(store) { pool_.setMaxThreadCount(1); }

// Running calls use store_ and newest_ through this, so they must end before the members go.
KeyQueue::~KeyQueue() { pool_.waitForDone(); }

std::uint64_t KeyQueue::write(std::optional<std::string> key) {
    const std::uint64_t number = ++newest_;
    pool_.start([this, number, key = std::move(key)] {
        if (number != newest_.load()) return;
        QString failure;
        bool stored = key.has_value();
        try {
            store_.write(key);
        } catch (const UserError& error) {
            failure = QString::fromUtf8(error.what());
            // A failed write may have removed the old key or not: ask the store how things stand.
            stored = store_.read().has_value();
        }
        QMetaObject::invokeMethod(
            this,
            [this, number, failure, stored] {
                // A newer write may have been asked for while this answer was waiting in the event
                // queue.
                if (number == newest_.load()) emit written(number, failure, stored);
            },
            Qt::QueuedConnection);
    });
    return number;
}

QCoro::Task<std::optional<std::string>> KeyQueue::read() {
    auto reading = QtConcurrent::run(&pool_, [this] { return store_.read(); });
    co_return co_await reading;
}

}  // namespace tarvi
