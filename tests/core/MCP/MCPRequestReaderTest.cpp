/*
 * Feeds HTTP text to MCPRequestReader in pieces of chosen sizes and checks what comes out. The
 * reader gathers bytes over several add calls and gives a request once, on the piece that
 * completes it; what can never become one turns it to refused. MCPServer::request, given all the
 * bytes at once, supplies the expected request.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/MCP/MCPRequestReader.h"

namespace tarvi {
namespace {

// The span views the caller's characters without copying them, so the text must outlive the call.
std::span<const std::uint8_t> piece(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Feeds the text cut into pieces of the given size; gives the request and how many pieces it took.
std::pair<std::optional<MCPRequest>, std::size_t> fed(const std::string& text, std::size_t size, MCPRequestReader& reader) {
    // The size must be above 0 or the loop would not move on. The last piece may be shorter, as
    // substr stops at the end of the text.
    for (std::size_t at = 0, count = 1; at < text.size(); at += size, ++count) {
        if (auto request = reader.add(piece(std::string_view(text).substr(at, size)))) return {request, count};
    }
    // A count of 0 means that no piece completed a request; a completed one counts from 1.
    return {std::nullopt, 0};
}

TEST(MCPRequestReader, FramesTheSameRequestWhateverThePieces) {
    const std::string text = "POST /mcp HTTP/1.1\r\nHost: localhost\r\nContent-Length: 10\r\n\r\n0123456789TRAILING";
    const auto whole = MCPServer::request(Bytes(text.begin(), text.end()));
    ASSERT_TRUE(whole);
    // The head is 59 bytes long, so pieces of 57 split the line breaks that end it.
    for (const std::size_t size : {1u, 2u, 3u, 5u, 57u, 64u, 1000u}) {
        SCOPED_TRACE(size);
        MCPRequestReader reader;
        const auto [request, pieces] = fed(text, size, reader);
        EXPECT_EQ(request, whole);
        // Answered on the piece that brings the body's last byte, never earlier or twice.
        EXPECT_EQ(pieces, (text.size() - 8 + size - 1) / size);
        EXPECT_FALSE(reader.add(piece("more")));
    }
}

TEST(MCPRequestReader, RefusesWhatCanNeverBecomeAWholeRequest) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"head never ends", "POST / HTTP/1.1\r\n" + std::string(MCPRequestReader::largestRequest, 'a')},
        {"declared past the limit", "POST / HTTP/1.1\r\nContent-Length: 4194300\r\n\r\n"},
        {"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n"},
        {"head not UTF-8", "POST / HTTP/1.1\r\nX: \xff\r\n\r\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        MCPRequestReader reader;
        EXPECT_FALSE(fed(each.text, 65536, reader).first);
        EXPECT_TRUE(reader.refused());
    }
}

TEST(MCPRequestReader, ARequestOfExactlyTheLimitIsTaken) {
    const std::string head = "POST / HTTP/1.1\r\nContent-Length: ";
    // A seven-digit length and the head's ending leave this much for the body.
    const auto bodySize = MCPRequestReader::largestRequest - (head.size() + 7 + 4);
    // The body size goes into the head as digits, so the head's length depends on it; the
    // assertion below fails if it stops having seven digits.
    const std::string text = head + std::to_string(bodySize) + "\r\n\r\n" + std::string(bodySize, 'b');
    ASSERT_EQ(text.size(), MCPRequestReader::largestRequest);
    MCPRequestReader reader;
    const auto request = fed(text, 4000, reader).first;
    ASSERT_TRUE(request);
    EXPECT_EQ(request->body.size(), bodySize);
}

}  // namespace
}  // namespace tarvi
