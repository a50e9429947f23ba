#include "app/MCP/MCPConnection.h"

#include <span>

#include "platform/system/SocketPeek.h"

namespace tarvi {

MCPConnection::MCPConnection(QTcpSocket* socket, Clock& clock, QObject* parent)
    : QObject(parent), socket_(socket), clock_(clock), accepted_(clock.now()) {
    socket->setParent(this);
    socket->setReadBufferSize(pieceSize);
    connect(socket, &QTcpSocket::readyRead, this, &MCPConnection::read);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(socket, &QTcpSocket::errorOccurred, this, [this] {
        if (!framed_) drop();
    });
    // Bytes may have come before the handlers were connected; read them once the owner has
    // connected to `received` too.
    QMetaObject::invokeMethod(this, &MCPConnection::read, Qt::QueuedConnection);
}

std::optional<double> MCPConnection::lastHeard() const {
    // Bytes that came and are not read yet: the request is arriving now.
    if (socket_ && (socket_->bytesAvailable() > 0 || bytesWaiting(static_cast<int>(socket_->socketDescriptor()))))
        return clock_.now();
    return heard_;
}

void MCPConnection::read() {
    if (framed_ || !socket_) return;
    bool more = false;
    while (socket_->bytesAvailable() > 0) {
        heard_ = clock_.now();
        const QByteArray piece = socket_->read(pieceSize);
        auto request = reader_.add(std::span(reinterpret_cast<const std::uint8_t*>(piece.constData()),
                                             static_cast<std::size_t>(piece.size())));
        if (request) {
            framed_ = true;
            emit received(*request);
            return;
        }
        if (reader_.refused()) {
            drop();
            return;
        }
        more = true;
    }
    // Last: a receiver may drop this connection.
    if (more) emit grew();
}

void MCPConnection::answer(std::string_view bytes) {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return;
    socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket_->disconnectFromHost();
}

void MCPConnection::drop() {
    framed_ = true;
    if (socket_) socket_->abort();
    deleteLater();
}

}  // namespace tarvi
