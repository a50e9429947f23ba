#include "app/MCP/MCPIncoming.h"

#include <algorithm>

#include "app/MCP/MCPConnection.h"

namespace tarvi {

void MCPIncoming::add(MCPConnection* connection) {
    waiting_.push_back(connection);
    connect(connection, &MCPConnection::received, this, [this, connection] { remove(connection); });
    connect(connection, &QObject::destroyed, this, [this](QObject* gone) { remove(gone); });
    connect(connection, &MCPConnection::grew, this, &MCPIncoming::trim);
    trim();
    // A timer already set falls due no later than this connection's time: the sweep then sets
    // the next. Only one is ever waiting, however many connections come and go.
    if (!sweep_.pending()) sweep();
}

bool MCPIncoming::closeQuietest() {
    // One dropped already has no descriptor left to free.
    std::erase_if(waiting_, [](const MCPConnection* each) { return !each->taking(); });
    if (waiting_.empty()) return false;
    // One that never sent a byte before any that did (an empty optional orders first), then the
    // longest quiet; the first accepted of those equally quiet.
    const auto quietest = std::ranges::min_element(
        waiting_, [](const MCPConnection* a, const MCPConnection* b) { return a->lastHeard() < b->lastHeard(); });
    MCPConnection* closed = *quietest;
    waiting_.erase(quietest);
    closed->drop();
    return true;
}

void MCPIncoming::remove(const QObject* connection) {
    const auto found = std::ranges::find(waiting_, connection);
    if (found != waiting_.end()) waiting_.erase(found);
}

void MCPIncoming::trim() {
    const auto held = [this] {
        std::size_t bytes = 0;
        for (const MCPConnection* each : waiting_) bytes += each->held();
        return bytes;
    };
    while (waiting_.size() > most || (!waiting_.empty() && held() > mostBytes))
        if (!closeQuietest()) break;
}

void MCPIncoming::sweep() {
    const double now = clock_.now();
    // Accepted in order, so those whose time is up come first.
    while (!waiting_.empty() && waiting_.front()->accepted() + patience <= now) {
        MCPConnection* late = waiting_.front();
        waiting_.pop_front();
        if (late->taking()) late->drop();
    }
    if (!waiting_.empty()) sweep_ = clock_.after(waiting_.front()->accepted() + patience - now, [this] { sweep(); });
}

}  // namespace tarvi
