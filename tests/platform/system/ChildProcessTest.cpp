/*
 * Runs small shell scripts through ChildProcess and checks what reaches the program, the log and
 * the caller. Each test keeps its script and log in a temporary folder, starts the child by
 * constructing a ChildProcess and usually collects the result with wait. The Exit values compared
 * here pair an exit code with a signal number, one of the two being zero. A stop is asked for
 * through the token handed to wait, while destruction ends a child that nobody waited for.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "platform/system/ChildProcess.h"
#include "support/Script.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

std::string contents(const Path& path) {
    // A file that cannot be opened reads as empty text, so a missing file shows up as a mismatch
    // in the comparison.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ChildProcess, PassesArgumentsVerbatimAndSendsOnlyStandardErrorToTheLog) {
    TemporaryFolder folder;
    const auto arguments = folder.path() / "arguments";
    const auto script = writeScript(folder.path() / "tool",
                                    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + arguments.string() +
                                        "'; done\necho to-output\necho to-error >&2\nexit 0\n");
    const auto log = folder.path() / "tool.log";
    // Words a shell would act on reach the program untouched.
    const std::vector<std::string> given = {"a b", "$(touch injected)", "; rm -rf x", "*", ""};
    ChildProcess child(script, given, log);
    EXPECT_TRUE(child.wait({}).succeeded());
    // Each argument is printed on a line of its own, so the empty last one shows as the second of
    // the two closing newlines.
    EXPECT_EQ(contents(arguments), "a b\n$(touch injected)\n; rm -rf x\n*\n\n");
    EXPECT_EQ(contents(log), "to-error\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "injected"));
    struct stat info {};
    ASSERT_EQ(::stat(log.c_str(), &info), 0);
    // Only the owner may read or write the log. The mask drops the file type bits of st_mode.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ChildProcess, ReportsExitCodeAndSignal) {
    TemporaryFolder folder;
    ChildProcess failing(writeScript(folder.path() / "fail", "exit 3\n"), {}, folder.path() / "a.log");
    EXPECT_EQ(failing.wait({}), (ChildProcess::Exit{3, 0}));
    // $$ is the shell's own process id, so the script dies by the signal instead of exiting with a
    // code.
    ChildProcess killed(writeScript(folder.path() / "die", "kill -USR1 $$\n"), {}, folder.path() / "b.log");
    EXPECT_EQ(killed.wait({}), (ChildProcess::Exit{0, SIGUSR1}));
}

TEST(ChildProcess, StopTerminatesTheChild) {
    TemporaryFolder folder;
    ChildProcess child(writeScript(folder.path() / "slow", "exec sleep 30\n"), {}, folder.path() / "c.log");
    std::stop_source stop;
    // The request may come before wait starts or while it blocks; both must end in SIGTERM.
    std::jthread stopper([&] { stop.request_stop(); });
    EXPECT_EQ(child.wait(stop.get_token()), (ChildProcess::Exit{0, SIGTERM}));
}

TEST(ChildProcess, AChildIgnoringTerminationIsKilledAfterTheGrace) {
    TemporaryFolder folder;
    const auto ready = folder.path() / "ready";
    makeSignalPipe(ready);
    // An ignored signal stays ignored across exec, so sleep is deaf to SIGTERM as well.
    const auto script = writeScript(folder.path() / "stubborn",
                                    "trap '' TERM\necho ready > '" + ready.string() + "'\nexec sleep 30\n");
    ChildProcess child(script, {}, folder.path() / "d.log");
    // Holds the test until the trap is set. A SIGTERM sent earlier would end the shell, and the
    // result would be SIGTERM instead of SIGKILL.
    ASSERT_EQ(awaitSignal(ready), "ready");
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(child.wait(stop.get_token(), std::chrono::milliseconds(50)), (ChildProcess::Exit{0, SIGKILL}));
}

TEST(ChildProcess, ARunningChildDoesNotOutliveItsValue) {
    TemporaryFolder folder;
    pid_t id = 0;
    {
        ChildProcess child(writeScript(folder.path() / "slow", "exec sleep 30\n"), {}, folder.path() / "e.log");
        id = child.id();
    }
    // Signal 0 only asks whether the process exists. A killed child that was not yet reaped would
    // still be found, so ESRCH shows that the destructor also waited for it.
    EXPECT_EQ(::kill(id, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(ChildProcess, StartFailuresAreReported) {
    TemporaryFolder folder;
    // Both failures come from the constructor, but a program that cannot be started and a log that
    // cannot be made give different types.
    EXPECT_THROW(ChildProcess(folder.path() / "missing", {}, folder.path() / "f.log"), ProcessError);
    const auto script = writeScript(folder.path() / "ok", "exit 0\n");
    EXPECT_THROW(ChildProcess(script, {}, folder.path() / "no" / "g.log"), FileError);
}

}  // namespace
}  // namespace tarvi
