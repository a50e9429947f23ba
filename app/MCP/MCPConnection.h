#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include <string_view>

#include "app/Editor/Clock.h"
#include "core/MCP/MCPRequestReader.h"

namespace tarvi {

// One accepted connection of the MCP host, which carries exactly one request: its bytes are
// gathered until the request is whole, which is then handed on once through `received`; the
// answer goes out in one write and the connection closes. A connection that holds no whole
// request within `patience` seconds, or that brings more than a request may hold, is dropped
// unanswered. The object deletes itself once the socket is closed; holders keep a QPointer.
// Main thread only.
class MCPConnection final : public QObject {
    Q_OBJECT
public:
    // How long a client may take to send its whole request.
    static constexpr double patience = 30;
    // The most bytes taken from the socket at a time.
    static constexpr qint64 pieceSize = 1'048'576;

    // Takes over the socket (it becomes a child) and starts reading.
    MCPConnection(QTcpSocket* socket, Clock& clock, QObject* parent);

    // Writes the answer whole and closes the connection once it has gone out.
    void answer(std::string_view bytes);
    // Closes the connection unanswered.
    void drop();

    // Whether the connection still takes bytes: its request is not whole yet and it was not dropped.
    bool taking() const { return !framed_; }
    // The bytes of the request gathered so far.
    std::size_t held() const { return reader_.held(); }

signals:
    void received(const tarvi::MCPRequest& request);
    // Bytes came that did not make the request whole.
    void grew();

private:
    void read();

    QPointer<QTcpSocket> socket_;
    MCPRequestReader reader_;
    Clock::Timer deadline_;
    bool framed_ = false;
};

}  // namespace tarvi
