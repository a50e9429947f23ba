#pragma once

#include <string>

namespace tarvi::MCPBridge {

// Serves an assistant that speaks MCP over standard input and output: tool calls go on to the
// editor's MCP host over HTTP, everything else is answered here, so the assistant can connect and
// list tools and prompts while the editor is closed. Ends the process with status 0 when standard
// input ends or its standard output is closed.
[[noreturn]] void run();

// The MCP host's address on this machine: "http://127.0.0.1:17172/mcp".
std::string hostAddress();

// Reads and answers messages, one per line of the descriptor `input`, until the input ends or the
// descriptor `output` is gone (its reader closed it); each answer is written to `output` as one
// line of compact JSON. Tool calls are posted to address. Messages are handled one after another,
// so answers come out in the order of the messages. While a tool call waits for its answer the
// bridge watches both descriptors: a "notifications/cancelled" naming the call is posted to the
// host and the call's connection closed, and the call gets no answer; an output whose reader is
// gone ends the call and the loop. Other lines read meanwhile are handled after the call, and an
// input that ends meanwhile still lets the call be answered.
void loop(int input, int output, const std::string& address);

}  // namespace tarvi::MCPBridge
