/*
 * Everything received gathers in one buffer, filled by the readyRead handler as the event loop
 * turns and topped up from the socket once a wait for the close ends. Most waits go through
 * runUntil(), which turns the loop until a condition holds or the time is up; the buffer is never
 * emptied, so later checks see earlier bytes too.
 */
#include "app/Support/LoopbackClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>

#include <sys/socket.h>

namespace tarvi {

LoopbackClient::LoopbackClient(std::uint16_t port) : socket_(std::make_unique<QTcpSocket>()) {
    QObject::connect(socket_.get(), &QTcpSocket::readyRead, [this] { received_ += socket_->readAll(); });
    socket_->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    runUntil([this] { return socket_->state() == QAbstractSocket::ConnectedState; });
}

void LoopbackClient::send(const std::string& bytes) {
    socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    runUntil([this] { return socket_->bytesToWrite() == 0; });
}

// QTcpSocket has no half-close of its own, so the descriptor is shut for writing directly, leaving
// the reading side open.
void LoopbackClient::finishSending() { ::shutdown(static_cast<int>(socket_->socketDescriptor()), SHUT_WR); }

void LoopbackClient::reset() {
    // Closing with a zero linger time sends a reset in place of the orderly end.
    const linger now{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(static_cast<int>(socket_->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
    // Drops the connection at once, where close() would first try to write out what is still
    // pending.
    socket_->abort();
}

void LoopbackClient::leave() { socket_->close(); }

bool LoopbackClient::receivedSoFar(const std::string& text) {
    return runUntil([&] { return received_.contains(QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))); });
}

std::string LoopbackClient::closed() {
    runUntil([this] { return socket_->state() == QAbstractSocket::UnconnectedState; });
    received_ += socket_->readAll();
    return received_.toStdString();
}

std::string LoopbackClient::closedWhileTheLoopStands() {
    // Reads as it waits, and runs no other work of the thread's.
    socket_->waitForDisconnected(5000);
    received_ += socket_->readAll();
    return received_.toStdString();
}

bool LoopbackClient::runUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(5000);
    while (!done()) {
        // Looked at only after the condition, so one that already holds gives true without turning
        // the loop.
        if (deadline.hasExpired()) return false;
        // The limit of 10 ms keeps a steady flow of events from holding off the next look at the
        // condition and the deadline.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

std::string LoopbackClient::exchange(std::uint16_t port, const std::string& bytes) {
    LoopbackClient client(port);
    client.send(bytes);
    return client.closed();
}

}  // namespace tarvi
