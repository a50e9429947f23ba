#include "platform/sound/ServerSocketWatch.h"

#include <gtest/gtest.h>
#include <pulse/mainloop.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

struct LoopFree {
    void operator()(pa_mainloop* loop) const { pa_mainloop_free(loop); }
};

// How many changes inotify holds unread before it drops the rest.
int inotifyQueue() {
    int events = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> events;
    return events;
}

// Runs `loop` until it has waited 20 ms with nothing to do.
void settle(pa_mainloop* loop) {
    for (int round = 0; round < 20; ++round) {
        if (pa_mainloop_prepare(loop, 20000) < 0) return;
        const int ready = pa_mainloop_poll(loop);
        pa_mainloop_dispatch(loop);
        if (ready <= 0) return;
    }
}

// A server starting makes its socket in the runtime folder's "pulse" (made first where it is
// missing); the watch tells of that and of nothing else there, and tells nothing where libpulse is
// told of a server elsewhere. Where so much changed at once that the changes overflowed and the
// socket's was dropped, it tells too, as the socket may be there.
TEST(ServerSocketWatch, TellsWhenTheServersSocketIsMade) {
    struct Case {
        const char* name;
        bool folderThere;                       // the runtime folder's "pulse" before the watch
        const char* made;                       // what is made in it, its folder made first
        std::optional<std::string> namedServer;  // PULSE_SERVER
        bool told;
        bool flooded = false;                   // more files made first than inotify holds
    };
    for (const Case& test : {
             Case{"the socket made in the folder", true, "native", std::nullopt, true},
             Case{"the folder and then the socket made", false, "native", std::nullopt, true},
             Case{"another file made", true, "pid", std::nullopt, false},
             Case{"a server named elsewhere", true, "native", "unix:/elsewhere/native", false},
             Case{"the socket made after more changes than are held", true, "native", std::nullopt, true, true},
         }) {
        SCOPED_TRACE(test.name);
        const TemporaryFolder runtime;
        const ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", runtime.path().string());
        const ScopedEnvironment runtimePath("PULSE_RUNTIME_PATH", std::nullopt);
        const ScopedEnvironment server("PULSE_SERVER", test.namedServer);
        const std::filesystem::path folder = runtime.path() / "pulse";
        if (test.folderThere) std::filesystem::create_directory(folder);
        const std::unique_ptr<pa_mainloop, LoopFree> loop(pa_mainloop_new());
        int told = 0;
        {
            const ServerSocketWatch watch(pa_mainloop_get_api(loop.get()), [&] { ++told; });
            settle(loop.get());
            EXPECT_EQ(told, 0) << "told before anything was made";
            std::filesystem::create_directories(folder);
            settle(loop.get());
            // A folder made anew may be told of too, as its socket may come before it is watched.
            const int toldOfTheFolder = told;
            if (test.flooded) {
                for (int file = 0, files = inotifyQueue() + 1; file < files; ++file)
                    std::ofstream(folder / ("other-" + std::to_string(file))).put('\n');
            }
            std::ofstream(folder / test.made).put('\n');
            settle(loop.get());
            EXPECT_EQ(told > toldOfTheFolder, test.told);
        }
        // Gone with the watch: nothing is told after it.
        const int toldBefore = told;
        std::filesystem::remove(folder / test.made);
        std::ofstream(folder / test.made).put('\n');
        settle(loop.get());
        EXPECT_EQ(told, toldBefore);
    }
}

}  // namespace
}  // namespace tarvi
