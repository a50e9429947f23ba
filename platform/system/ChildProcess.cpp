#include "platform/system/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/system/FileDescriptor.h"

extern char** environ;

namespace tarvi {

ProcessError::ProcessError(const std::string& program, int errorNumber)
    : UserError("“" + program + "” could not be started: " + std::strerror(errorNumber) + "."),
      errorNumber_(errorNumber) {}

std::string ProcessError::debugDescription() const {
    return "ProcessError(errno: " + std::to_string(errorNumber_) + ", message: \"" + what() + "\")";
}

namespace {

// The spawn settings of one start, released on every path out of the constructor.
class SpawnSettings {
public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    posix_spawn_file_actions_t* actions() { return &actions_; }
    posix_spawnattr_t* attributes() { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

// Waits until fd is readable or the time runs out (negative: no limit); true when readable.
bool readable(int fd, int milliseconds) {
    pollfd entry{fd, POLLIN, 0};
    for (;;) {
        const int result = ::poll(&entry, 1, milliseconds);
        if (result >= 0) return result > 0;
        if (errno != EINTR) return false;
    }
}

// A descriptor that becomes readable when the process ends. Called through syscall(): the C
// library's own declaration lacks C linkage in this glibc release.
int openProcessDescriptor(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

}  // namespace

ChildProcess::ChildProcess(const Path& program, const std::vector<std::string>& arguments, const Path& errorLog) {
    const FileDescriptor log(::open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!log.valid()) throw FileError(errorLog.string(), "opened", errno);

    SpawnSettings settings;
    posix_spawn_file_actions_addopen(settings.actions(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(settings.actions(), log.get(), STDERR_FILENO);
    // The child starts with no blocked signals and default handlers, whatever this process
    // ignores or blocks (an ignored SIGPIPE would otherwise carry over into the program).
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(settings.attributes(), &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(settings.attributes(), &signals);
    posix_spawnattr_setflags(settings.attributes(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string programText = program.string();
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(programText.data());
    std::vector<std::string> copies(arguments);
    for (auto& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const int error =
        posix_spawn(&pid_, programText.c_str(), settings.actions(), settings.attributes(), argv.data(), environ);
    if (error != 0) throw ProcessError(program.filename().string(), error);

    pidFd_ = FileDescriptor(openProcessDescriptor(pid_));
    if (!pidFd_.valid()) {
        const int openError = errno;
        kill();
        throw ProcessError(program.filename().string(), openError);
    }
}

ChildProcess::~ChildProcess() {
    if (!reaped_) kill();
}

void ChildProcess::kill() noexcept {
    ::kill(pid_, SIGKILL);
    int status = 0;
    collect(status);
}

int ChildProcess::collect(int& status) noexcept {
    while (::waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) {
            reaped_ = true;
            return errno;
        }
    }
    reaped_ = true;
    return 0;
}

ChildProcess::Exit ChildProcess::wait(std::stop_token stop, std::chrono::milliseconds grace) {
    const FileDescriptor wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.valid()) throw ProcessError("eventfd", errno);
    bool stopped = false;
    {
        // Runs at once when a stop was requested before the wait began.
        const std::stop_callback onStop(stop, [&wake] {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto ignored = ::write(wake.get(), &one, sizeof one);
        });
        pollfd entries[2] = {{pidFd_.get(), POLLIN, 0}, {wake.get(), POLLIN, 0}};
        for (;;) {
            if (::poll(entries, 2, -1) < 0) {
                if (errno == EINTR) continue;
                throw ProcessError("poll", errno);
            }
            if (entries[0].revents != 0) break;
            if (entries[1].revents != 0) {
                stopped = true;
                break;
            }
        }
    }
    if (stopped) terminate(grace);
    return reap();
}

void ChildProcess::terminate(std::chrono::milliseconds grace) {
    // The child is not reaped yet, so its pid cannot have been reused.
    ::kill(pid_, SIGTERM);
    const auto limit = std::clamp<std::chrono::milliseconds::rep>(grace.count(), 0, INT_MAX);
    if (!readable(pidFd_.get(), static_cast<int>(limit))) ::kill(pid_, SIGKILL);
}

ChildProcess::Exit ChildProcess::reap() {
    int status = 0;
    if (const int error = collect(status); error != 0) throw ProcessError("waitpid", error);
    if (WIFSIGNALED(status)) return {0, WTERMSIG(status)};
    return {WEXITSTATUS(status), 0};
}

}  // namespace tarvi
