/*
 * Checks the JSON-RPC layer of MCPServer, which takes a parsed message and gives the whole answer,
 * or nothing when none is due. It answers pings, the opening handshake and the lists by itself.
 * Tool calls are not run at this level: they get a fixed text saying that Tarvi is not answering.
 */
#include <gtest/gtest.h>

#include "core/MCP/MCPServer.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

using json::Value;

// The fixed version comes back in serverInfo. The result must be checked or known to hold a value
// before it is dereferenced.
std::optional<Value> reply(std::string_view message) { return MCPServer::reply(json::parse(message), "1.2.3"); }

TEST(MCPServerReply, PingKeepsTheIdsKind) {
    EXPECT_EQ(*reply(R"({"jsonrpc":"2.0","id":1,"method":"ping"})"),
              json::parse(R"({"jsonrpc":"2.0","id":1,"result":{}})"));
    // The id returns as the kind it came in, a string here and a number above, since the caller
    // matches answers by it.
    EXPECT_EQ((*reply(R"({"jsonrpc":"2.0","id":"a","method":"ping"})"))["id"], "a");
}

TEST(MCPServerReply, DeeplyNestedParamsAreNotCopied) {
    Value message = json::parse(R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{}})");
    Value* inner = &message["params"];
    // Each step indexes the newest level, which makes it an object with one member, so the nesting
    // grows without recursion. A recursive copy of these params would need 200,000 nested calls
    // and could run out of stack.
    for (int level = 0; level < 200'000; ++level) inner = &(*inner)["a"];
    EXPECT_EQ(*MCPServer::reply(message, "1.2.3"), json::parse(R"({"jsonrpc":"2.0","id":1,"result":{}})"));
}

TEST(MCPServerReply, NotificationsAndNullIdsGetNoAnswer) {
    // What decides is the missing id, not the method: ping is known, yet without an id it is a
    // notification, and JSON-RPC gives those no answer. A null id is treated likewise.
    EXPECT_FALSE(reply(R"({"jsonrpc":"2.0","method":"ping"})"));
    EXPECT_FALSE(reply(R"({"jsonrpc":"2.0","id":null,"method":"ping"})"));
    EXPECT_FALSE(reply(R"({"method":"initialize"})"));
    EXPECT_FALSE(reply(R"({})"));
}

TEST(MCPServerReply, InitializeOffersOrEchoesTheProtocolVersion) {
    const auto fresh = *reply(R"({"id":1,"method":"initialize"})");
    // A client that names no protocol version is offered this one; the older version asked for
    // below is echoed instead.
    EXPECT_EQ(fresh["result"]["protocolVersion"], "2025-06-18");
    EXPECT_EQ(fresh["result"]["capabilities"], json::parse(R"({"tools":{},"prompts":{}})"));
    EXPECT_EQ(fresh["result"]["serverInfo"], json::parse(R"({"name":"tarvi","version":"1.2.3"})"));
    EXPECT_EQ(fresh["result"]["instructions"], std::string(MCPServer::instructions));
    const auto older = *reply(R"({"id":1,"method":"initialize","params":{"protocolVersion":"2024-11-05"}})");
    EXPECT_EQ(older["result"]["protocolVersion"], "2024-11-05");
}

TEST(MCPServerReply, MethodErrors) {
    // A missing method, one that is not a string, one in the wrong case and an unknown one all end
    // in the same error.
    for (const auto* message :
         {R"({"id":2})", R"({"id":2,"method":3})", R"({"id":2,"method":"Ping"})", R"({"id":2,"method":"resources/list"})"}) {
        SCOPED_TRACE(message);
        EXPECT_EQ(*reply(message), json::parse(R"({"jsonrpc":"2.0","id":2,"error":{"code":-32601,"message":"Method not found"}})"));
    }
}

TEST(MCPServerReply, ToolsListHoldsTheCatalogue) {
    const auto tools = (*reply(R"({"id":1,"method":"tools/list"})"))["result"]["tools"];
    // The count must follow the catalogue in MCPTool, and the assertion keeps front and back from
    // being used on an empty list.
    ASSERT_EQ(tools.size(), 22u);
    EXPECT_EQ(tools.front()["name"], "overview");
    EXPECT_EQ(tools.back()["name"], "write_playbook");
    EXPECT_TRUE(tools.front().contains("inputSchema"));
}

TEST(MCPServerReply, ATranscribePromptIsNotOffered) {
    EXPECT_EQ(*reply(R"({"id":4,"method":"prompts/get","params":{"name":"transcribe"}})"),
              json::parse(R"({"jsonrpc":"2.0","id":4,"error":{"code":-32602,"message":"No such prompt"}})"));
    // Leaving out the params gives the same code as an unknown prompt name, not a crash or a
    // missing method.
    EXPECT_EQ((*reply(R"({"id":4,"method":"prompts/get"})"))["error"]["code"], -32602);
}

TEST(MCPServerReply, AToolCallReachingTheProtocolLayerGetsTheClosedText) {
    const auto answer = *reply(R"({"id":9,"method":"tools/call","params":{"name":"overview"}})");
    EXPECT_EQ(answer["id"], 9);
    // The refusal is an ordinary result with isError set, not a JSON-RPC error, so the client
    // receives it as the tool's own output.
    EXPECT_EQ(answer["result"], MCPServer::text(MCPServer::closed, true));
    EXPECT_EQ(answer["result"]["isError"], true);
    EXPECT_EQ(answer["result"]["content"][0]["text"],
              "Tarvi is not answering. Ask the owner to open Tarvi with a project, and to switch on Let Claude "
              "Connect in Settings ▸ MCP.");
}

TEST(MCPServerReply, ToolResultShape) {
    EXPECT_EQ(MCPServer::result(MCPServer::text("done", false), "x"),
              json::parse(R"({"jsonrpc":"2.0","id":"x","result":{"content":[{"type":"text","text":"done"}],"isError":false}})"));
}

}  // namespace
}  // namespace tarvi
