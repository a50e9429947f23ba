#include "platform/sound/ServerSocketWatch.h"

#include <pulse/mainloop-api.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tarvi {

namespace {

// The file libpulse connects to in its runtime folder.
constexpr const char* kSocket = "native";

// The folder where libpulse looks for the server's socket first, or none where it is told of a
// server elsewhere.
std::filesystem::path socketFolder() {
    if (std::getenv("PULSE_SERVER") != nullptr) return {};
    if (const char* runtime = std::getenv("PULSE_RUNTIME_PATH"); runtime != nullptr && *runtime != '\0')
        return runtime;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0')
        return std::filesystem::path(runtime) / "pulse";
    return {};
}

constexpr std::uint32_t kMade = IN_CREATE | IN_MOVED_TO;

}  // namespace

ServerSocketWatch::ServerSocketWatch(pa_mainloop_api* api, std::function<void()> appeared)
    : api_(api), appeared_(std::move(appeared)), folder_(socketFolder()) {
    if (folder_.empty() || !folder_.has_parent_path()) return;
    changes_ = FileDescriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!changes_.valid()) return;
    // The parent tells when the folder is made anew; the folder, when the socket is.
    if (inotify_add_watch(changes_.get(), folder_.parent_path().c_str(), kMade | IN_ONLYDIR) < 0) {
        changes_ = FileDescriptor();
        return;
    }
    watchFolder();
    event_ = api_->io_new(
        api_, changes_.get(), PA_IO_EVENT_INPUT,
        [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self) {
            static_cast<ServerSocketWatch*>(self)->readChanges();
        },
        this);
}

ServerSocketWatch::~ServerSocketWatch() {
    if (event_ != nullptr) api_->io_free(event_);
}

void ServerSocketWatch::watchFolder() {
    folderWatch_ = inotify_add_watch(changes_.get(), folder_.c_str(), kMade | IN_ONLYDIR);
}

void ServerSocketWatch::readChanges() {
    alignas(inotify_event) std::array<char, 4096> buffer{};
    bool made = false;
    for (;;) {
        const ssize_t length = read(changes_.get(), buffer.data(), buffer.size());
        if (length <= 0) break;
        for (ssize_t at = 0; at < length;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + sizeof event;
            const std::string_view named = event.len > 0 ? std::string_view(name) : std::string_view();
            // Changes came faster than they were read and some were dropped: the socket, or the
            // folder made anew, may be among them.
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                watchFolder();
                made = true;
            }
            if (event.wd == folderWatch_ && named == kSocket) made = true;
            // The folder made anew (its watch went with the old one): the socket may be in it already.
            if (event.wd != folderWatch_ && named == folder_.filename().native()) {
                watchFolder();
                made = true;
            }
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    if (made) appeared_();
}

}  // namespace tarvi
