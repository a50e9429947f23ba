#pragma once

#include <QObject>

#include <cstddef>
#include <deque>

#include "app/Editor/Clock.h"

namespace tarvi {

class MCPConnection;

// The MCP host's connections whose request is still coming in, in the order they were accepted.
// Such a connection costs a descriptor and the bytes it has sent, and needs no token to hold them,
// so they are kept to at most `most` connections holding at most `mostBytes` between them: beyond
// either, one is closed: one that never sent a byte, the first accepted of them, or else the one
// whose last byte came longest ago, so that a request that is arriving outlives idle connections
// opened after it. A connection that holds no whole request
// within `patience` seconds of its acceptance is closed too; one timer on the clock serves them
// all, so that a flood of short-lived connections leaves no timers behind. A connection leaves
// once its request is whole or it closes. Main thread only.
class MCPIncoming final : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t most = 64;
    // Eight requests of the largest size.
    static constexpr std::size_t mostBytes = 32 * 1'048'576;
    // How long a client may take to send its whole request.
    static constexpr double patience = 30;

    explicit MCPIncoming(Clock& clock, QObject* parent = nullptr) : QObject(parent), clock_(clock) {}

    // Follows a connection just accepted, closing one when there are too many.
    void add(MCPConnection* connection);
    // Closes the quietest connection (see above) to free its descriptor; false when there is none.
    bool closeQuietest();
    std::size_t size() const { return waiting_.size(); }

private:
    void remove(const QObject* connection);
    // Closes connections while there are too many or they hold too much.
    void trim();
    // Closes the connections whose time is up, and sets the timer for the next one due.
    void sweep();

    Clock& clock_;
    std::deque<MCPConnection*> waiting_;
    Clock::Timer sweep_;
};

}  // namespace tarvi
