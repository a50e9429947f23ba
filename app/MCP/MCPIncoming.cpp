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
}

bool MCPIncoming::closeOldest() {
    while (!waiting_.empty()) {
        MCPConnection* oldest = waiting_.front();
        waiting_.pop_front();
        // One dropped already has no descriptor left to free.
        if (oldest->taking()) {
            oldest->drop();
            return true;
        }
    }
    return false;
}

void MCPIncoming::remove(const QObject* connection) {
    const auto found = std::ranges::find(waiting_, connection);
    if (found != waiting_.end()) waiting_.erase(found);
}

void MCPIncoming::trim() {
    std::erase_if(waiting_, [](const MCPConnection* each) { return !each->taking(); });
    const auto held = [this] {
        std::size_t bytes = 0;
        for (const MCPConnection* each : waiting_) bytes += each->held();
        return bytes;
    };
    while (waiting_.size() > most || (!waiting_.empty() && held() > mostBytes)) closeOldest();
}

}  // namespace tarvi
