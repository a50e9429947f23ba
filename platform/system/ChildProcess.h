#pragma once

#include <sys/types.h>

#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/system/FileDescriptor.h"
#include "platform/system/Files.h"
#include "platform/system/UserError.h"

namespace tarvi {

// A program could not be started as a child process.
class ProcessError : public UserError {
public:
    ProcessError(const std::string& program, int errorNumber);
    int errorNumber() const { return errorNumber_; }
    std::string debugDescription() const override;

private:
    int errorNumber_;
};

// A program running as a child of this process, started straight from its path and an argument
// list (no shell ever sees the arguments). Its standard output goes to the null device and its
// standard error to a log file; environment, working folder and standard input are inherited.
// A child still running when the value is destroyed is killed and reaped, so none outlives it.
//
// Threads: one thread calls wait(); a stop request may come from any thread.
class ChildProcess {
public:
    // How the child ended: its exit code, or the signal that ended it.
    struct Exit {
        int code = 0;
        int signal = 0;
        bool succeeded() const { return code == 0 && signal == 0; }
        bool operator==(const Exit&) const = default;
    };

    // How long a child asked to terminate may take before it is killed.
    static constexpr std::chrono::milliseconds standardGrace{2000};

    // Starts the program; the error log is created or emptied, readable by the user only. Throws
    // FileError when the log cannot be opened, ProcessError when the program cannot be started.
    ChildProcess(const Path& program, const std::vector<std::string>& arguments, const Path& errorLog);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t id() const { return pid_; }

    // Blocks until the child ends and reports how. When stop is requested first, the child is
    // asked to terminate (SIGTERM) and killed (SIGKILL) if it is still there after grace; wait
    // still returns its exit, and the caller tells a cancelled run by its own stop token.
    // Throws ProcessError when waiting itself fails. Called at most once.
    Exit wait(std::stop_token stop, std::chrono::milliseconds grace = standardGrace);

private:
    void terminate(std::chrono::milliseconds grace);
    // Kills the child at once and reaps it; for the paths where no one waits for it.
    void kill() noexcept;
    // Waits for the child to end and takes its status; the errno of waitpid's failure, else 0.
    int collect(int& status) noexcept;
    Exit reap();

    pid_t pid_ = -1;
    FileDescriptor pidFd_;
    bool reaped_ = false;
};

}  // namespace tarvi
