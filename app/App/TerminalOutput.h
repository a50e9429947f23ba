#pragma once

#include <memory>
#include <ostream>

namespace tarvi {

// While it lives, what the process writes to an output stream reaches it with control characters
// escaped (TerminalText::escaped), a line at a time, so that no title, name or line a project
// holds can drive the terminal the command line prints on. Made once at the start of the process
// for std::cout and std::cerr; the MCP bridge writes its protocol past them. Thread-safe.
class TerminalOutput {
public:
    explicit TerminalOutput(std::ostream& stream);
    ~TerminalOutput();
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

private:
    class Buffer;
    std::ostream& stream_;
    std::unique_ptr<Buffer> buffer_;
    std::streambuf* original_;
};

}  // namespace tarvi
