#include "app/MCP/MCPAnswer.h"

namespace tarvi {

std::string MCPAnswer::bytes() const {
    std::string out = "HTTP/1.1 " + status +
                      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                      "\r\nConnection: close\r\n\r\n";
    out += body;
    return out;
}

}  // namespace tarvi
