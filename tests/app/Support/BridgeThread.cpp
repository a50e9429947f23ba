/*
 * Runs MCPBridge::loop on its own thread between two pipes: the test writes requests into one and
 * reads the replies from the other. Closing the input is what lets the loop end, so the destructor
 * does it before joining.
 */
#include "app/Support/BridgeThread.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

#include "app/MCP/MCPBridge.h"
#include "app/Support/LoopbackClient.h"

namespace tarvi {

namespace {

void closeOnce(int& descriptor) {
    if (descriptor >= 0) ::close(descriptor);
    // The -1 makes a second close do nothing, so the number is not closed again after the system
    // has given it to another file.
    descriptor = -1;
}

}  // namespace

BridgeThread::BridgeThread(std::uint16_t port, const std::string& lines, bool moreToCome) {
    std::signal(SIGPIPE, SIG_IGN);
    if (::pipe2(input_, O_CLOEXEC) != 0 || ::pipe2(output_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    say(lines);
    if (!moreToCome) closeInput();
    thread_ = std::thread([this, port] {
        MCPBridge::loop(input_[0], output_[1], "http://127.0.0.1:" + std::to_string(port) + "/mcp");
        finished_ = true;
    });
}

BridgeThread::~BridgeThread() {
    closeInput();
    if (thread_.joinable()) thread_.join();
    for (int* descriptor : {&input_[0], &output_[0], &output_[1]}) closeOnce(*descriptor);
}

void BridgeThread::say(const std::string& lines) {
    for (std::size_t written = 0; written < lines.size();) {
        // With SIGPIPE ignored, writing to a pipe nobody reads returns -1 here instead of ending
        // the process.
        const auto put = ::write(input_[1], lines.data() + written, lines.size() - written);
        if (put <= 0) throw std::runtime_error("the bridge's input is closed");
        written += static_cast<std::size_t>(put);
    }
}

void BridgeThread::closeInput() { closeOnce(input_[1]); }

void BridgeThread::closeOutput() { closeOnce(output_[0]); }

std::vector<std::string> BridgeThread::joined() {
    if (thread_.joinable()) thread_.join();
    // The write end has to be closed before reading, or read() would wait for more and never see
    // the end.
    closeOnce(output_[1]);
    std::string written;
    char piece[4096];
    for (ssize_t got = 0; output_[0] >= 0 && (got = ::read(output_[0], piece, sizeof piece)) > 0;)
        written.append(piece, static_cast<std::size_t>(got));
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < written.size();) {
        const auto end = written.find('\n', start);
        lines.push_back(written.substr(start, end - start));
        // Stops here for a last line without its break, since npos + 1 wraps to 0 and would start
        // over.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

bool BridgeThread::runUntilFinished() {
    return LoopbackClient::runUntil([this] { return finished_.load(); });
}

}  // namespace tarvi
