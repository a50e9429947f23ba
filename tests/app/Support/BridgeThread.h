#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace tarvi {

// The assistants' bridge on a thread of its own, given lines as on its standard input and talking
// to the host on the port, as the host of the test's thread answers meanwhile. The bridge sends
// each request as it connects, as the assistants' bridge does.
class BridgeThread {
public:
    BridgeThread(std::uint16_t port, const std::string& lines);
    // Waits for the bridge to finish its input.
    ~BridgeThread();
    BridgeThread(const BridgeThread&) = delete;
    BridgeThread& operator=(const BridgeThread&) = delete;

    // Runs the event loop until the bridge has finished its input; false when it did not within
    // five seconds.
    bool runUntilFinished();
    // Waits for the bridge to finish its input; the lines it wrote out, each without its line break.
    std::vector<std::string> joined();

private:
    std::vector<std::string> out_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

}  // namespace tarvi
