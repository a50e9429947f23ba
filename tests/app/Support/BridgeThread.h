#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace tarvi {

// The assistants' bridge on a thread of its own, talked to through pipes as through its standard
// input and output, and talking to the host on the port, as the host of the test's thread answers
// meanwhile. The bridge sends each request as it connects, as the assistants' bridge does. The
// process ignores SIGPIPE from then on, as `tarvi --mcp` does.
class BridgeThread {
public:
    // Starts with the lines on its input, which then ends unless more are to come.
    BridgeThread(std::uint16_t port, const std::string& lines, bool moreToCome = false);
    // Ends its input and waits for the bridge to finish.
    ~BridgeThread();
    BridgeThread(const BridgeThread&) = delete;
    BridgeThread& operator=(const BridgeThread&) = delete;

    // Writes more lines on its input.
    void say(const std::string& lines);
    // Closes the assistant's end of the bridge's input.
    void closeInput();
    // Closes the assistant's end of the bridge's output, which nobody reads from then on.
    void closeOutput();
    // Runs the event loop until the bridge has finished its input; false when it did not within
    // five seconds.
    bool runUntilFinished();
    // Waits for the bridge to finish; the lines it wrote out, each without its line break, none
    // once its output was closed.
    std::vector<std::string> joined();

private:
    // The bridge reads input_[0] and writes output_[1]; the test holds the other ends.
    int input_[2] = {-1, -1};
    int output_[2] = {-1, -1};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

}  // namespace tarvi
