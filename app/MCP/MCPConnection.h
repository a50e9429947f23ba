#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include <optional>
#include <string_view>

#include "app/Editor/Clock.h"
#include "core/MCP/MCPRequestReader.h"

namespace tarvi {

// One accepted connection of the MCP host, which carries exactly one request: its bytes are
// gathered until the request is whole, which is then handed on once through `received`; the
// answer goes out in one write and the connection closes. A connection that brings more than a
// request may hold is dropped unanswered; how long it may take is kept by the host's list of
// incoming connections (MCPIncoming), so that a connection arms no timer of its own. The object
// deletes itself once the socket is closed; holders keep a QPointer. Main thread only.
class MCPConnection final : public QObject {
    Q_OBJECT
public:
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
    // When, on the clock, the connection was accepted.
    double accepted() const { return accepted_; }
    // When bytes last came on it (now while bytes wait unread, read by Qt or not yet); nothing while
    // none came.
    std::optional<double> lastHeard() const;

signals:
    void received(const tarvi::MCPRequest& request);
    // Bytes came that did not make the request whole.
    void grew();

private:
    void read();

    QPointer<QTcpSocket> socket_;
    Clock& clock_;
    MCPRequestReader reader_;
    double accepted_;
    std::optional<double> heard_;
    bool framed_ = false;
};

}  // namespace tarvi
