/*
 * Cuts what a descriptor gives into lines: readSome() queues every line completed by one read and
 * carries the rest over to the next, and next() repeats it until a line is queued or the input
 * ends.
 */
#include "app/MCP/LineInput.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

namespace tarvi {

bool LineInput::readSome() {
    if (ended_) return false;
    std::array<char, 65'536> piece{};
    ssize_t got = -1;
    do {
        got = ::read(descriptor_, piece.data(), piece.size());
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        ended_ = true;
        // Input that ends without a line break still yields its last line.
        if (!partial_.empty()) lines_.push_back(std::move(partial_));
        partial_.clear();
        return false;
    }
    std::string_view rest(piece.data(), static_cast<std::size_t>(got));
    // With "ab" carried over, reading "c\nd" queues "abc" and leaves "d".
    for (auto lineBreak = rest.find('\n'); lineBreak != std::string_view::npos; lineBreak = rest.find('\n')) {
        partial_.append(rest.substr(0, lineBreak));
        lines_.push_back(std::move(partial_));
        partial_.clear();
        rest.remove_prefix(lineBreak + 1);
    }
    partial_.append(rest);
    return true;
}

std::optional<std::string> LineInput::next() {
    while (lines_.empty() && readSome()) {
    }
    if (lines_.empty()) return std::nullopt;
    auto line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

}  // namespace tarvi
