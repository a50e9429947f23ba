// The bridge's standard input: every answer it writes is one line holding one JSON object. Tool
// calls go to an address the HTTP client refuses at once (no waiting on a socket), so they get the
// answer they get while the editor is closed.
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "app/MCP/MCPBridge.h"
#include "fuzz/FuzzInput.h"
#include "platform/json/Json.h"

using namespace tarvi;

namespace {

// A file in memory holding the text, read from its start.
int memoryFile(std::string_view text) {
    const int descriptor = ::memfd_create("bridge", MFD_CLOEXEC);
    fuzz::require(descriptor >= 0 && ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size()));
    ::lseek(descriptor, 0, SEEK_SET);
    return descriptor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int input = memoryFile(fuzz::text(data, size));
    const int output = memoryFile({});
    MCPBridge::loop(input, output, "unreachable://127.0.0.1/mcp");
    std::string written(static_cast<std::size_t>(::lseek(output, 0, SEEK_END)), '\0');
    fuzz::require(::pread(output, written.data(), written.size(), 0) == static_cast<ssize_t>(written.size()));
    ::close(input);
    ::close(output);
    for (std::size_t start = 0; start < written.size();) {
        const auto end = written.find('\n', start);
        fuzz::require(end != std::string::npos);
        fuzz::require(json::parse(std::string_view(written).substr(start, end - start)).is_object());
        start = end + 1;
    }
    return 0;
}
