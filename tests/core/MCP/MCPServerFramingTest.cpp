/*
 * Checks two steps of MCPServer: turning raw bytes into a request, and deciding from its headers
 * whether the caller is let in. Framing gives nothing while the head or the declared body is
 * incomplete, and otherwise a method, headers with lower-case names and exactly the declared
 * bytes. The admission tables pass headers in that same lower-case form.
 */
#include <gtest/gtest.h>

#include "core/MCP/MCPServer.h"

namespace tarvi {
namespace {

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::optional<MCPRequest> framed(std::string_view text) { return MCPServer::request(bytesOf(text)); }

TEST(MCPServerFraming, WaitsForTheWholeBodyThenTakesExactlyItsLength) {
    const std::string head = "POST /mcp HTTP/1.1\r\nHost: localhost\r\nContent-Length: 5\r\n\r\n";
    EXPECT_FALSE(framed(head + "abc"));
    // The five declared bytes become the body, and what follows them is left out.
    const auto whole = framed(head + "abcdeEXTRA");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->method, "POST");
    EXPECT_EQ(whole->body, bytesOf("abcde"));
    EXPECT_EQ(whole->headers.at("host"), "localhost");
}

TEST(MCPServerFraming, NoHeadEndMeansNoRequest) { EXPECT_FALSE(framed("POST / HTTP/1.1\r\nHost: x\r\n")); }

// A length that does not read as a whole number counts as 0, so the request frames with an empty
// body. A negative length, or one beyond the bytes that arrived, gives no request at all.
TEST(MCPServerFraming, ContentLengthTable) {
    struct Case {
        std::string length;
        // An empty string and nothing differ here: the first is a framed request without a body.
        std::optional<std::string> body;  // nothing: the request never frames
    };
    // Ten bytes follow each head, so a length of 11 is one too many.
    const std::string tail = "0123456789";
    for (const auto& [length, body] : std::vector<Case>{
             {"4", "0123"},
             {"  3 ", "012"},
             {"+2", "01"},
             {"abc", ""},
             {"4x", ""},
             {"99999999999999999999999", ""},  // does not fit 64 bits: counts as 0
             {"-1", std::nullopt},
             {"-9223372036854775808", std::nullopt},
             {"11", std::nullopt},
             {std::to_string(MCPServer::largestBody + 1), std::nullopt},
         }) {
        SCOPED_TRACE(length);
        const auto request = framed("POST / HTTP/1.1\r\nContent-Length:" + length + "\r\n\r\n" + tail);
        // This assertion must stop the test before the body is read from a request that is not
        // there.
        ASSERT_EQ(request.has_value(), body.has_value());
        if (body) {
            EXPECT_EQ(request->body, bytesOf(*body));
        }
    }
}

TEST(MCPServerFraming, AHugeDeclaredLengthAllocatesNothingAndNeverFrames) {
    // Whatever the head claims, only bytes that arrived are ever copied.
    EXPECT_FALSE(framed("POST / HTTP/1.1\r\nContent-Length: 9223372036854775807\r\n\r\n{}"));
}

TEST(MCPServerFraming, NoContentLengthIsWholeAtTheBlankLine) {
    // Without a declared length the body is empty, even though more bytes follow the blank line.
    const auto request = framed("GET / HTTP/1.1\r\n\r\nmore bytes");
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->body.empty());
    EXPECT_EQ(request->method, "GET");
}

TEST(MCPServerFraming, HeaderLines) {
    // A header is split at its first colon, so the value keeps its other colons, and spaces and
    // tabs around it are trimmed. A line without a colon is skipped. The names HOST and host
    // become one key, and the later value wins.
    const auto request = framed(
        "post  /x HTTP/1.1\r\nX-Thing: a:b: c \t\r\nno colon here\r\nHOST:\t127.0.0.1:9\r\nhost: localhost\r\n\r\n");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "post");
    EXPECT_EQ(request->headers, (std::map<std::string, std::string>{{"x-thing", "a:b: c"}, {"host", "localhost"}}));
}

TEST(MCPServerFraming, LeadingSpacesAndAnEmptyFirstLine) {
    EXPECT_EQ(framed("   GET / HTTP/1.1\r\n\r\n")->method, "GET");
    // An empty first line still frames, with an empty method, so it is left to later steps to turn
    // it down.
    EXPECT_EQ(framed("\r\nHost: a\r\n\r\n")->method, "");
}

TEST(MCPServerFraming, AHeadThatIsNotUtf8NeverFrames) { EXPECT_FALSE(framed("POST / HTTP/1.1\r\nX: \xff\xfe\r\n\r\n")); }

TEST(MCPServerAllowed, HostOriginAndTokenTable) {
    const std::string token = "s3cret";
    const std::string bearer = "Bearer " + token;
    struct Case {
        std::map<std::string, std::string> headers;
        bool allowed;
    };
    for (const auto& [headers, allowed] : std::vector<Case>{
             {{{"host", "localhost:17172"}, {"authorization", bearer}}, true},
             {{{"host", "127.0.0.1"}, {"authorization", bearer}}, true},
             {{{"host", "127.0.0.1"}, {"origin", "http://localhost:3000"}, {"authorization", bearer}}, true},
             {{{"host", "example.com"}, {"origin", "http://localhost"}, {"authorization", bearer}}, false},
             {{{"origin", "http://localhost"}, {"authorization", bearer}}, false},
             {{{"host", "localhost"}, {"origin", "localhost"}, {"authorization", bearer}}, false},
             {{{"host", "localhost"}, {"origin", "null"}, {"authorization", bearer}}, false},
             {{{"host", "localhost"}, {"origin", "http://evil.com"}, {"authorization", bearer}}, false},
             {{{"host", "localhost@evil.com"}, {"authorization", bearer}}, false},
             {{{"host", "LOCALHOST"}, {"authorization", bearer}}, false},
             {{{"host", "localhost"}}, false},
             {{{"host", "localhost"}, {"authorization", "Bearer wrong!"}}, false},
             {{{"host", "localhost"}, {"authorization", token}}, false},
         }) {
        SCOPED_TRACE(testing::PrintToString(headers));
        EXPECT_EQ(MCPServer::allowed(headers, token), allowed);
    }
}

TEST(MCPServerAllowed, AnEmptyTokenAllowsNothing) {
    // The header equals “Bearer ” plus the empty token, so a plain comparison would let it in; an
    // empty token has to be refused before that.
    EXPECT_FALSE(MCPServer::allowed({{"host", "localhost"}, {"authorization", "Bearer "}}, ""));
}

}  // namespace
}  // namespace tarvi
