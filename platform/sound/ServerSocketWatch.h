#pragma once

#include <filesystem>
#include <functional>

#include "platform/system/FileDescriptor.h"

struct pa_io_event;
struct pa_mainloop_api;

namespace tarvi {

// Tells when the sound server's socket is made in the folder where libpulse looks for it first,
// as a server starts there, so that a client waiting for a server tries at once rather than at its
// next timed try: libpulse itself can only tell that a server is there by trying. The folder is
// PULSE_RUNTIME_PATH, or XDG_RUNTIME_DIR's "pulse"; while it is missing, its parent is watched for
// it. Inert where a server is named elsewhere (PULSE_SERVER), neither folder is set, or inotify
// cannot be had: the timed tries still find the server.
//
// Thread rules. Made, called back and destroyed on the main loop's thread, or with it locked.
class ServerSocketWatch {
public:
    ServerSocketWatch(pa_mainloop_api* api, std::function<void()> appeared);
    ~ServerSocketWatch();
    ServerSocketWatch(const ServerSocketWatch&) = delete;
    ServerSocketWatch& operator=(const ServerSocketWatch&) = delete;

private:
    void watchFolder();
    void readChanges();

    pa_mainloop_api* api_;
    std::function<void()> appeared_;
    std::filesystem::path folder_;
    FileDescriptor changes_;
    pa_io_event* event_ = nullptr;
    // The inotify watch on the folder, once it is there.
    int folderWatch_ = -1;
};

}  // namespace tarvi
