/*
 * Gathers one request from pieces of any size and returns it when its head and declared body have
 * arrived. Until the head's ending turns up, pieces only extend the search; after that, the count
 * of bytes is compared with the known total. A refusal or a finished request is final, and later
 * pieces are ignored.
 */
#include "core/MCP/MCPRequestReader.h"

#include <string_view>

namespace tarvi {

std::optional<MCPRequest> MCPRequestReader::add(std::span<const std::uint8_t> piece) {
    if (refused_ || done_) return std::nullopt;
    gathered_.insert(gathered_.end(), piece.begin(), piece.end());

    if (!total_) {
        const std::string_view bytes(reinterpret_cast<const char*>(gathered_.data()), gathered_.size());
        const auto headEnd = bytes.find(MCPServer::headEnding, searched_);
        if (headEnd == std::string_view::npos) {
            // The ending may straddle this piece and the next.
            const std::size_t overlap = MCPServer::headEnding.size() - 1;
            searched_ = gathered_.size() > overlap ? gathered_.size() - overlap : 0;
            if (gathered_.size() > largestRequest) refuse(Refusal::tooLarge);
            return std::nullopt;
        }
        readHead(headEnd);
        if (refused_) return std::nullopt;
    }
    if (gathered_.size() < *total_) return std::nullopt;
    done_ = true;
    auto request = MCPServer::request(gathered_);
    gathered_ = Bytes();
    return request;
}

void MCPRequestReader::readHead(std::size_t headEnd) {
    head_ = MCPServer::head(std::string_view(reinterpret_cast<const char*>(gathered_.data()), headEnd));
    const auto length = head_ ? MCPServer::declaredLength(head_->headers) : std::nullopt;
    if (!length) {
        refuse(Refusal::unframed);
        return;
    }
    const std::size_t headSize = headEnd + MCPServer::headEnding.size();
    // The head is checked first so that the subtraction cannot wrap around. Comparing the length
    // with the room left, not adding the two, keeps a huge declared length from overflowing.
    if (headSize > largestRequest || *length > static_cast<std::int64_t>(largestRequest - headSize)) {
        refuse(Refusal::tooLarge);
        return;
    }
    total_ = headSize + static_cast<std::size_t>(*length);
}

void MCPRequestReader::refuse(Refusal why) {
    refused_ = why;
    gathered_ = Bytes();
}

}  // namespace tarvi
