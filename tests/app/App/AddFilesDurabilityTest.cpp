#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "core/Format/ProjectPackage.h"
#include "core/History/PackageHistory.h"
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

// The identity of the file now: a replacement by rename gives it another inode.
ino_t inodeOf(const Path& file) {
    struct stat facts {};
    return ::stat(file.c_str(), &facts) == 0 ? facts.st_ino : 0;
}

int waitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Kills a writing command at random moments of its run. The moments are real time, so this test
// waits on the clock: what is tested is what a SIGKILL leaves on disk.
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

    // One whole run, watched, gives the moment project.json is replaced. The kills fall up to
    // twice that, so that they land before, during and after the writing also in runs on a busier
    // machine, up to twice as slow as this one; killing later than that shows nothing new.
    const ino_t oldInode = inodeOf(projectFile);
    const auto started = SteadyClock::now();
    const pid_t whole = startAddingFiles(package, TestMedia::frames());
    ASSERT_GT(whole, 0);
    auto replaced = SteadyClock::duration::zero();
    int status = 0;
    while (waitpid(whole, &status, WNOHANG) == 0) {
        if (replaced == SteadyClock::duration::zero() && inodeOf(projectFile) != oldInode) replaced = SteadyClock::now() - started;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (replaced == SteadyClock::duration::zero()) replaced = SteadyClock::now() - started;

    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(replaced * 2).count());
    constexpr int kills = 100;
    int corrupt = 0, leftOld = 0, leftNew = 0;
    for (int kill = 0; kill < kills; ++kill) {
        Files::writeAtomically(projectFile, std::string_view(old.at("project.json")));
        const pid_t pid = startAddingFiles(package, TestMedia::frames());
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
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
    std::cout << kills << " kills, " << corrupt << " corrupt (" << leftOld << " left the old project, " << leftNew
              << " the new one)\n";
    EXPECT_EQ(corrupt, 0);
    // The moments reached past the replacement too, or the test proved little.
    EXPECT_GT(leftNew, 0);
}

}  // namespace
}  // namespace tarvi
