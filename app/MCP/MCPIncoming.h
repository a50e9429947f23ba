#pragma once

#include <QObject>

#include <cstddef>
#include <deque>

namespace tarvi {

class MCPConnection;

// The MCP host's connections whose request is still coming in, oldest first. Such a connection
// costs a descriptor and the bytes it has sent, and needs no token to hold them, so they are kept
// to at most `most` connections holding at most `mostBytes` between them: beyond either, the
// oldest are closed. A connection leaves once its request is whole or it closes. Main thread only.
class MCPIncoming final : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t most = 64;
    // Eight requests of the largest size.
    static constexpr std::size_t mostBytes = 32 * 1'048'576;

    explicit MCPIncoming(QObject* parent = nullptr) : QObject(parent) {}

    // Follows a connection just accepted, closing the oldest when there are too many.
    void add(MCPConnection* connection);
    // Closes the oldest connection to free its descriptor; false when there is none.
    bool closeOldest();
    std::size_t size() const { return waiting_.size(); }

private:
    void remove(const QObject* connection);
    // Closes the oldest while there are too many or they hold too much.
    void trim();

    std::deque<MCPConnection*> waiting_;
};

}  // namespace tarvi
