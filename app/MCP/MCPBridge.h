#pragma once

#include <functional>
#include <istream>
#include <string>

namespace tarvi::MCPBridge {

// Serves an assistant that speaks MCP over standard input and output: tool calls go on to the
// editor's MCP host over HTTP, everything else is answered here, so the assistant can connect and
// list tools and prompts while the editor is closed. Ends the process with status 0 when standard
// input ends or its standard output is closed.
[[noreturn]] void run();

// The MCP host's address on this machine: "http://127.0.0.1:17172/mcp".
std::string hostAddress();

// Reads and answers messages, one per line, until the input ends or write returns false (the
// output is gone); each answer is handed to write as one line of compact JSON without its line
// break. Tool calls are posted to address. Messages are handled one after another, so answers
// come out in the order of the messages.
void loop(std::istream& input, const std::function<bool(const std::string&)>& write, const std::string& address);

}  // namespace tarvi::MCPBridge
