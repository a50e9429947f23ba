#pragma once

#include <deque>
#include <optional>
#include <string>

namespace tarvi {

// The lines of what a descriptor gives, read as they come, each without its line break; the last
// one needs none. Reads go to the descriptor only when asked for, so that a caller can wait for
// it with poll() and read once it is ready. Not thread-safe.
class LineInput {
public:
    explicit LineInput(int descriptor) : descriptor_(descriptor) {}

    // Reads once, waiting when nothing has come yet; false once the input has ended (or failed).
    bool readSome();
    // The next line, reading as long as none is whole; nothing once the input has ended.
    std::optional<std::string> next();
    // The lines read and not yet taken by next().
    const std::deque<std::string>& read() const { return lines_; }
    bool ended() const { return ended_; }
    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
    std::deque<std::string> lines_;
    // The start of a line whose break has not come yet.
    std::string partial_;
    bool ended_ = false;
};

}  // namespace tarvi
