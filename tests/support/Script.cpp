#include "support/Script.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace tarvi {

std::filesystem::path writeScript(const std::filesystem::path& path, std::string_view body) {
    // Written under another name and renamed, so that no one can run a half-written script
    // (running a file still open for writing fails with "text file busy").
    const auto partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << "#!/bin/sh\n" << body;
        if (!out) throw std::runtime_error("cannot write " + partial);
    }
    std::filesystem::permissions(partial, std::filesystem::perms::owner_all);
    std::filesystem::rename(partial, path);
    return path;
}

void makeSignalPipe(const std::filesystem::path& path) {
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + path.string());
}

std::string awaitSignal(const std::filesystem::path& path) {
    // Opened without blocking, so that a script that never starts cannot hang the test.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path.string());
    std::string text;
    pollfd entry{fd, POLLIN, 0};
    while (::poll(&entry, 1, 10000) > 0 && (entry.revents & POLLIN) != 0) {
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.find('\n') != std::string::npos) break;
    }
    ::close(fd);
    return text.substr(0, text.find('\n'));
}

}  // namespace tarvi
