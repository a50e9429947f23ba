#include "app/Support/BridgeThread.h"

#include <sstream>

#include "app/MCP/MCPBridge.h"
#include "app/Support/LoopbackClient.h"

namespace tarvi {

BridgeThread::BridgeThread(std::uint16_t port, const std::string& lines)
    : thread_([this, port, lines] {
          std::istringstream input(lines);
          MCPBridge::loop(
              input,
              [this](const std::string& written) {
                  out_.push_back(written);
                  return true;
              },
              "http://127.0.0.1:" + std::to_string(port) + "/mcp");
          finished_ = true;
      }) {}

BridgeThread::~BridgeThread() {
    if (thread_.joinable()) thread_.join();
}

std::vector<std::string> BridgeThread::joined() {
    if (thread_.joinable()) thread_.join();
    return out_;
}

bool BridgeThread::runUntilFinished() {
    return LoopbackClient::runUntil([this] { return finished_.load(); });
}

}  // namespace tarvi
