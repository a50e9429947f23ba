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
// The head is kept as soon as it is read, so that a request can be refused before its body comes.
// Not thread-safe: one reader per connection, used by one thread.
class MCPRequestReader {
public:
    // The most bytes one request may take, head and body together.
    static constexpr std::size_t largestRequest = 4'194'304;

    // Why the bytes can never become a whole request.
    enum class Refusal {
        // Longer than largestRequest, as sent or as the head declares.
        tooLarge,
        // A head that is not UTF-8, or whose length cannot be told (Content-Length lines that
        // disagree, a negative one).
        unframed,
    };

    // Adds the next piece. Gives the request once it is whole (bytes after it are ignored), then
    // nothing more; nothing while more is needed or after the reader refused.
    std::optional<MCPRequest> add(std::span<const std::uint8_t> piece);

    // The method and headers (no body) once the head has been read.
    const std::optional<MCPRequest>& head() const { return head_; }
    // Set once the bytes cannot become a whole request: stop reading, answer and close.
    const std::optional<Refusal>& refused() const { return refused_; }
    // The bytes gathered and kept so far.
    std::size_t held() const { return gathered_.size(); }

private:
    void readHead(std::size_t headEnd);
    void refuse(Refusal why);

    Bytes gathered_;
    // Where the search for the head's end resumes.
    std::size_t searched_ = 0;
    std::optional<MCPRequest> head_;
    // The whole request's size once the head has been read.
    std::optional<std::size_t> total_;
    std::optional<Refusal> refused_;
    bool done_ = false;
};

}  // namespace tarvi
