#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QThreadPool>

namespace tarvi {

class KeyStore;

// Makes a KeyStore's calls off the main thread, one after another in the order asked, so that the
// newest key typed is the one that stays and a read sees every write asked for before it. A write
// that a newer one replaces before it starts is skipped. Asked and answered on the main thread.
class KeyQueue : public QObject {
    Q_OBJECT
public:
    explicit KeyQueue(KeyStore& store, QObject* parent = nullptr);
    // Waits for the calls already started.
    ~KeyQueue() override;

    // Queues storing the key (removing it given nothing); returns the write's number, counting up.
    std::uint64_t write(std::optional<std::string> key);
    // The stored key, read after every write asked for so far.
    QCoro::Task<std::optional<std::string>> read();

signals:
    // The newest write asked for has ended: `failure` is empty when it succeeded; `stored` tells
    // whether the store holds a key now.
    void written(quint64 number, const QString& failure, bool stored);

private:
    KeyStore& store_;
    std::atomic<std::uint64_t> newest_ = 0;
    QThreadPool pool_;  // one thread: the calls run in order
};

}  // namespace tarvi
