#include "app/Support/LoopbackClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>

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

std::string LoopbackClient::closed() {
    runUntil([this] { return socket_->state() == QAbstractSocket::UnconnectedState; });
    received_ += socket_->readAll();
    return received_.toStdString();
}

bool LoopbackClient::runUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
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
