#pragma once

#include <QByteArray>
#include <QTcpSocket>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarvi {

// A client of a server on 127.0.0.1 that runs on the test's own thread: while it waits it runs
// the event loop, so a server on the same thread answers meanwhile. Waits give up after five
// seconds of real time, so a fault shows as a failure, not a hang.
class LoopbackClient {
public:
    explicit LoopbackClient(std::uint16_t port);

    // Sends bytes and waits until they have left.
    void send(const std::string& bytes);
    // Says that nothing more will be sent (a half-close); the answer can still be received.
    void finishSending();
    // Ends the connection with a reset rather than an orderly close.
    void reset();
    // Closes the connection in order, as a client that gives up on its answer does.
    void leave();
    // Runs the event loop until what was received holds the text; false when it never did.
    bool receivedSoFar(const std::string& text);
    // Waits until the server closes the connection; gives everything received.
    std::string closed();
    // The same without running the event loop, as when an application's loop has stopped: only
    // what a server's own thread writes arrives.
    std::string closedWhileTheLoopStands();
    // Runs the event loop until `done` holds; false when it never did.
    static bool runUntil(const std::function<bool()>& done);

    bool connected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

    // One whole exchange: the bytes sent at once, the answer received until the close.
    static std::string exchange(std::uint16_t port, const std::string& bytes);

private:
    std::unique_ptr<QTcpSocket> socket_;
    QByteArray received_;
};

}  // namespace tarvi
