/*
 * Points the standard error descriptor at an in-memory file and keeps a duplicate of the old one
 * to put back. The text is read from that file on demand, so it can be asked for repeatedly while
 * writing goes on.
 */
#include "bench/support/CapturedStderr.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <sstream>

namespace tarvi::bench {

CapturedStderr::CapturedStderr()
    : kept_(::memfd_create("stderr", MFD_CLOEXEC)), saved_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
    if (!capturing()) return;
    // What stdio still holds from before belongs to the real standard error, so it is pushed out
    // before the switch.
    std::fflush(stderr);
    // Dropping the duplicate makes capturing() false, so the destructor then leaves standard error
    // alone.
    if (::dup2(kept_.get(), STDERR_FILENO) < 0) saved_ = FileDescriptor();
}

CapturedStderr::~CapturedStderr() {
    if (!capturing()) return;
    std::fflush(stderr);
    ::dup2(saved_.get(), STDERR_FILENO);
    const std::string kept = text();
    std::fwrite(kept.data(), 1, kept.size(), stderr);
}

std::string CapturedStderr::text() const {
    std::fflush(stderr);
    std::string text;
    std::array<char, 4096> block{};
    for (off_t at = 0;;) {
        // Reads at an explicit offset: descriptor 2 shares its file position with kept_, so a
        // plain read would move the place where the next message is written.
        const ssize_t got = ::pread(kept_.get(), block.data(), block.size(), at);
        if (got <= 0) break;
        text.append(block.data(), static_cast<std::size_t>(got));
        at += got;
    }
    return text;
}

int CapturedStderr::linesWith(std::string_view words) const {
    std::istringstream lines(text());
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.find(words) != std::string::npos ? 1 : 0;
    return count;
}

}  // namespace tarvi::bench
