#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/MCP/MCPServer.h"
#include "platform/system/Bytes.h"

namespace tarvi {

// Gathers one connection's bytes, piece by piece, until they hold a whole request. It remembers
// how far it has looked for the end of the head and, once the head is read, how long the request
// is, so each piece costs time in proportion to its own size, and the request is framed once.
// Not thread-safe: one reader per connection, used by one thread.
class MCPRequestReader {
public:
    // The most bytes one request may take, head and body together.
    static constexpr std::size_t largestRequest = 4'194'304;

    // Adds the next piece. Gives the request once it is whole (bytes after it are ignored), then
    // nothing more; nothing while more is needed or after the reader refused.
    std::optional<MCPRequest> add(std::span<const std::uint8_t> piece);

    // The bytes cannot become a whole request within largestRequest (too long, a head that is
    // not UTF-8, a declared length out of range): stop reading and drop the connection.
    bool refused() const { return refused_; }
    // The bytes gathered and kept so far.
    std::size_t held() const { return gathered_.size(); }

private:
    void readHead(std::size_t headEnd);
    void refuse();

    Bytes gathered_;
    // Where the search for the head's end resumes.
    std::size_t searched_ = 0;
    // The whole request's size once the head has been read.
    std::optional<std::size_t> total_;
    bool refused_ = false;
    bool done_ = false;
};

}  // namespace tarvi
