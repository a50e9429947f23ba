#include <gtest/gtest.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/inotify.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/Format/ProjectPackage.h"
#include "core/History/PackageHistory.h"
#include "platform/system/FileDescriptor.h"
#include "platform/system/Files.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"
#include "support/RunTarvi.h"

extern char** environ;

namespace tarvi {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A package worth interrupting: two sources with long transcripts, thousands of clips (so that
// project.json takes a while to write) and an undo history.
Project longProject() {
    Project project;
    for (int s = 0; s < 2; ++s) {
        Source source;
        source.path = TestMedia::mute().string();
        source.length = 3600;
        Transcript transcript;
        for (int i = 0; i < 2000; ++i) {
            transcript.lines.push_back(Line{.start = i * 0.9, .end = i * 0.9 + 0.8, .text = "line " + std::to_string(i) + " of what was said"});
        }
        project.transcripts.insert_or_assign(source.id, std::move(transcript));
        for (int c = 0; c < 600; ++c) {
            project.clips.push_back(Clip{.number = ++project.lastClip, .source = source.id, .start = c * 2.0, .end = c * 2.0 + 1.5});
        }
        project.sources.push_back(std::move(source));
    }
    return project;
}

// The package's files by path relative to it, with their bytes.
std::map<Path, std::string> filesOf(const Path& package) {
    std::map<Path, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(package)) {
        if (entry.is_regular_file()) files[std::filesystem::relative(entry.path(), package)] = textOf(Files::read(entry.path()));
    }
    return files;
}

// Starts `tarvi --add-files package movie` with its output thrown away.
pid_t startAddingFiles(const Path& package, const Path& movie) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string binary = tarviBinary(), mode = "--add-files", packageArgument = package.string(), movieArgument = movie.string();
    char* arguments[] = {binary.data(), mode.data(), packageArgument.data(), movieArgument.data(), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, binary.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

int waitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// What a writer does to the files of a folder, told the moment it happens (inotify): a file made
// (a temporary one), written to or cut short, or renamed into the folder, and a file closed after
// writing.
class FolderWatch {
public:
    struct Change {
        std::string name;
        std::uint32_t what = 0;
        SteadyClock::time_point when;
    };

    explicit FolderWatch(const Path& folder) : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (!fd_.valid() || inotify_add_watch(fd_.get(), folder.c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_CLOSE_WRITE) < 0)
            throw std::runtime_error("cannot watch " + folder.string());
    }
    // Forgets the changes told so far.
    void drain() {
        while (next(std::chrono::milliseconds(0))) {
        }
    }
    // The next change, waiting at most the time given; none when none came.
    std::optional<Change> next(std::chrono::milliseconds wait) {
        if (pending_.empty()) read(wait);
        if (pending_.empty()) return std::nullopt;
        Change change = std::move(pending_.front());
        pending_.erase(pending_.begin());
        return change;
    }

private:
    void read(std::chrono::milliseconds wait) {
        pollfd ready{.fd = fd_.get(), .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return;
        const SteadyClock::time_point when = SteadyClock::now();
        alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        const ssize_t length = ::read(fd_.get(), buffer, sizeof buffer);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            pending_.push_back({.name = event->len > 0 ? std::string(event->name) : std::string(), .what = event->mask, .when = when});
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }

    FileDescriptor fd_;
    std::vector<Change> pending_;
};

// Whether the change leaves project.json with all its new bytes: renamed into place, or closed
// after being written where it lies.
bool finishes(const FolderWatch::Change& change) {
    return change.name == "project.json" && (change.what & (IN_MOVED_TO | IN_CLOSE_WRITE)) != 0;
}

// Kills a writing command at moments spread over its writing of the project, from the first
// change it makes to the package's folder to past the moment project.json has its new bytes,
// each moment counted from that first change in the run killed, so that the kills land inside
// the writing however long the start before it takes. What is tested is what a SIGKILL leaves on
// disk.
TEST(AddFilesDurability, AKilledCommandLeavesEveryFileOldOrNew) {
    TemporaryFolder folder;
    const Path package = folder.path() / "p.tvproj";
    const Project before = longProject();
    ProjectPackage::write(before, package);
    const History::Step rename{.name = "Rename",
                               .before = PartData{{"language", bytesOf("null")}},
                               .after = PartData{{"language", bytesOf("\"en\"")}}};
    ProjectPackage::writeHistory(History({rename}, {}), package);
    const auto old = filesOf(package);
    const Path projectFile = package / "project.json";
    FolderWatch watch(package);

    // One whole run, watched, gives how long the writing takes.
    const pid_t whole = startAddingFiles(package, TestMedia::frames());
    ASSERT_GT(whole, 0);
    std::optional<SteadyClock::time_point> began, finished;
    int status = 0;
    const auto see = [&](const FolderWatch::Change& change) {
        if (!began) began = change.when;
        if (!finished && finishes(change)) finished = change.when;
    };
    while (waitpid(whole, &status, WNOHANG) == 0)
        while (const auto change = watch.next(std::chrono::milliseconds(10))) see(*change);
    while (const auto change = watch.next(std::chrono::milliseconds(0))) see(*change);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(began && finished) << "the command did not write project.json";
    const auto writing = std::chrono::duration_cast<std::chrono::microseconds>(*finished - *began);

    // The first kill as the writing begins, the others spread to half as long again past its
    // end, so that on a busier machine, up to half as slow, some still land after it; the last
    // once project.json has its new bytes.
    constexpr int kills = 16;
    int corrupt = 0, leftOld = 0, leftNew = 0;
    for (int kill = 0; kill < kills; ++kill) {
        Files::writeAtomically(projectFile, std::string_view(old.at("project.json")));
        watch.drain();
        const pid_t pid = startAddingFiles(package, TestMedia::frames());
        ASSERT_GT(pid, 0);
        const bool last = kill == kills - 1;
        // A command that ended with changes still to be told is killed as it lies, to no effect:
        // its files are looked at all the same.
        bool killed = false;
        while (!killed) {
            const auto change = watch.next(std::chrono::milliseconds(10));
            if (!change) {
                if (waitpid(pid, &status, WNOHANG) != 0) break;
                continue;
            }
            if (last && !finishes(*change)) continue;
            if (!last) std::this_thread::sleep_for(writing * 3 * kill / (2 * (kills - 2)));
            ::kill(pid, SIGKILL);
            killed = true;
        }
        ASSERT_TRUE(killed) << "kill " << kill << ": the command ended before its writing was seen";
        waitForExit(pid);

        const auto now = filesOf(package);
        for (const auto& [file, bytes] : old) {
            if (file == "project.json") continue;
            // Nothing but project.json is written by adding files.
            const auto found = now.find(file);
            if (found == now.end() || found->second != bytes) {
                ++corrupt;
                ADD_FAILURE() << "kill " << kill << " changed " << file;
            }
        }
        if (now.at("project.json") == old.at("project.json")) {
            ++leftOld;
            continue;
        }
        try {
            const Project after = ProjectPackage::read(package);
            if (after.sources.size() != before.sources.size() + 1 || after.clips.size() != before.clips.size() + 1) {
                throw std::runtime_error("neither the old nor the new project");
            }
            ++leftNew;
        } catch (const std::exception& error) {
            ++corrupt;
            ADD_FAILURE() << "kill " << kill << " left project.json damaged: " << error.what();
        }
    }
    std::cout << kills << " kills over " << writing.count() << " µs of writing, " << corrupt << " corrupt (" << leftOld
              << " left the old project, " << leftNew << " the new one)\n";
    EXPECT_EQ(corrupt, 0);
    // The kills reached both sides of the replacement, or the test proved little.
    EXPECT_GT(leftOld, 0);
    EXPECT_GT(leftNew, 0);
}

}  // namespace
}  // namespace tarvi
