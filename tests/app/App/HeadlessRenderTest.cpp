#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "core/Format/ProjectPackage.h"
#include "platform/system/FileBookmark.h"
#include "platform/system/Files.h"
#include "platform/text/NumberText.h"
#include "support/MovieProbe.h"
#include "support/RunTarvi.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// A package "p.tvproj" in the folder whose video V1 plays the cuts of one source; with `said`,
// its transcript has that line over the whole source.
void writeProject(const Path& folder, const Path& footage, std::vector<std::pair<double, double>> spans,
                  std::optional<std::string> said = std::nullopt) {
    Project project;
    project.groups.push_back(SourceGroup{.name = "Footage"});
    const Source source{.group = project.groups[0].id, .path = footage.string(),
                        .bookmark = FileBookmark::make(footage), .length = 2};
    project.sources = {source};
    if (said) project.transcripts[source.id].edit().lines.push_back(Line{Uuid::random(), 0, 2, std::move(*said), std::nullopt});
    Video video{.number = 1};
    for (const auto& [start, end] : spans) video.cuts.push_back(Cut{.source = source.id, .start = start, .end = end});
    project.videos = {video};
    ProjectPackage::write(project, folder / "p.tvproj");
}

// 2 s of 29.97 fps footage with a sine tone.
Path ntscFootage(const Path& folder) {
    const Path file = folder / "ntsc.mp4";
    TestMedia::ffmpeg("-f lavfi -i testsrc=size=320x180:rate=30000/1001:duration=2 -f lavfi -i sine=frequency=440:duration=2 "
                      "-c:v libx264 -preset ultrafast -c:a aac -shortest '" + file.string() + "'");
    return file;
}

TEST(HeadlessRender, ExportWritesAVerticalMovieAtTheFootageRateWithSubtitles) {
    TemporaryFolder folder;
    writeProject(folder.path(), ntscFootage(folder.path()), {{0.5, 2.0}});

    const auto ran = runTarvi(folder.path(), {"--export", "p.tvproj", "V1", "out.mp4", "--srt"});
    EXPECT_EQ(ran.output, (folder.path() / "out.mp4").string() + " 30 fps\n");
    EXPECT_EQ(ran.status, 0);
    const std::string facts = probeMovie(folder.path() / "out.mp4");
    EXPECT_NE(facts.find("codec_name=h264\nwidth=1080\nheight=1920\nr_frame_rate=30/1"), std::string::npos) << facts;
    EXPECT_NE(facts.find("codec_name=aac"), std::string::npos) << facts;
    const auto duration = facts.find("duration=");
    ASSERT_NE(duration, std::string::npos);
    const std::string seconds = facts.substr(duration + 9, facts.find('\n', duration) - duration - 9);
    EXPECT_NEAR(NumberText::read(seconds).value_or(0), 1.5, 0.05) << seconds;
    EXPECT_TRUE(Files::exists(folder.path() / "out.srt"));
    // Only the movie and its subtitles remain beside the package: no partial file.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
    EXPECT_EQ(entries, 4U);
}

TEST(HeadlessRender, ExportDrawsACaptionOfAMillionMarksByItsStart) {
    TemporaryFolder folder;
    std::string marks = "e";
    for (int i = 0; i < 1'500'000; ++i) marks += "\u0301";
    writeProject(folder.path(), ntscFootage(folder.path()), {{0.5, 2.0}}, marks);
    // Laying out the whole caption would take this export hours.
    const auto ran = runTarvi(folder.path(), {"--export", "p.tvproj", "V1", "out.mp4"});
    EXPECT_EQ(ran.status, 0) << ran.output;
    EXPECT_NE(probeMovie(folder.path() / "out.mp4").find("codec_name=h264"), std::string::npos);
}

TEST(HeadlessRender, ExportTakesTheGivenFrameRateAndRefusesOnesThatCannotBe) {
    TemporaryFolder folder;
    writeProject(folder.path(), ntscFootage(folder.path()), {{0.0, 1.0}});

    const auto given = runTarvi(folder.path(), {"--fps", "25", "--export", "p.tvproj", "v1", "out.mp4"});
    EXPECT_EQ(given.output, (folder.path() / "out.mp4").string() + " 25 fps\n");
    EXPECT_NE(probeMovie(folder.path() / "out.mp4").find("r_frame_rate=25/1"), std::string::npos);
    EXPECT_FALSE(Files::exists(folder.path() / "out.srt"));

    for (const std::string rate : {"0", "0.4", "0.99", "-5", "inf", "nan"}) {
        const auto refused = runTarvi(folder.path(), {"--export", "p.tvproj", "V1", "bad.mp4", "--fps", rate});
        EXPECT_EQ(refused.output, "error: The frame rate after --fps must be a number of at least 1.\n") << rate;
        EXPECT_EQ(refused.status, 1);
        EXPECT_FALSE(Files::exists(folder.path() / "bad.mp4"));
    }
}

// Footage gone from where it was exports as black and silent pictures; the encoders' own log
// (libx264's summary, the muxer's notes) stays off standard error.
TEST(HeadlessRender, AnExportWhoseFootageIsMissingWritesNothingOnStandardError) {
    TemporaryFolder folder;
    // Never there, so that it has no bookmark either: a search by name and size near its folder
    // could otherwise find another test's footage.
    writeProject(folder.path(), folder.path() / "gone.mp4", {{0.0, 1.0}});

    const auto ran = runTarviKeepingErrors(folder.path(), {"--export", "p.tvproj", "V1", "out.mp4"});
    EXPECT_EQ(ran.status, 0) << ran.output;
    EXPECT_EQ(ran.errors, "");
    EXPECT_NE(probeMovie(folder.path() / "out.mp4").find("codec_name=h264"), std::string::npos);
}

// Whether a file whose name ends with the ending is made in the folder within a minute; the
// watch must be set up before the file can be made.
class CreationWatch {
public:
    explicit CreationWatch(const Path& folder) : fd_(inotify_init1(IN_CLOEXEC)) {
        inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
    }
    CreationWatch(const CreationWatch&) = delete;
    CreationWatch& operator=(const CreationWatch&) = delete;
    ~CreationWatch() { ::close(fd_); }

    bool await(const std::string& ending) const {
        alignas(inotify_event) char buffer[4096];
        pollfd wait{.fd = fd_, .events = POLLIN, .revents = 0};
        while (::poll(&wait, 1, 60'000) == 1) {
            const auto got = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string(event->name).ends_with(ending)) return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int fd_;
};

// The export started in the folder, its output dropped; the signals the test sends have their
// default handling in it even where the tests run with them ignored (a background job).
pid_t startExport(const Path& folder) {
    const std::string package = (folder / "p.tvproj").string(), movie = (folder / "out.mp4").string();
    std::vector<std::string> words = {tarviBinary(), "--export", package, "V1", movie};
    std::vector<char*> arguments;
    for (auto& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t defaults;
    posix_spawnattr_init(&defaults);
    sigset_t sent;
    sigemptyset(&sent);
    for (const int each : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&sent, each);
    posix_spawnattr_setsigdefault(&defaults, &sent);
    posix_spawnattr_setflags(&defaults, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, tarviBinary().c_str(), &quiet, &defaults, arguments.data(), environ);
    posix_spawnattr_destroy(&defaults);
    posix_spawn_file_actions_destroy(&quiet);
    return spawned == 0 ? child : -1;
}

// Ctrl-C, a kill and the terminal closing each cancel the export as its own failure would.
TEST(HeadlessRender, ASignalCancelsTheExportAndLeavesNoPartialMovie) {
    TemporaryFolder folder;
    // A minute of pictures from two seconds of footage: long enough to be stopped half-way.
    writeProject(folder.path(), ntscFootage(folder.path()), std::vector<std::pair<double, double>>(30, {0.0, 2.0}));
    for (const int sent : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sent));
        Files::writeAtomically(folder.path() / "out.mp4", std::string_view("the previous movie"));
        const CreationWatch watch(folder.path());
        const pid_t child = startExport(folder.path());
        ASSERT_GT(child, 0);
        const bool partialMade = watch.await(".part");
        ::kill(child, sent);
        int status = 0;
        ::waitpid(child, &status, 0);

        ASSERT_TRUE(partialMade);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(Files::readText(folder.path() / "out.mp4"), "the previous movie");
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_FALSE(entry.path().filename().string().ends_with(".part")) << entry.path();
    }
}

TEST(HeadlessRender, StillWritesTheValidTimesAndNamesAMissingVideo) {
    TemporaryFolder folder;
    writeProject(folder.path(), TestMedia::frames(), {{0.0, 2.0}, {0.0, 2.0}});

    const auto ran = runTarvi(folder.path(), {"--still", "p.tvproj", "V1", "1.5,abc,,3", "out"});
    const Path out = folder.path() / "out";
    EXPECT_EQ(ran.output, (out / "V1 001.50.jpg").string() + "\n" + (out / "V1 003.00.jpg").string() + "\n");
    EXPECT_EQ(ran.status, 0);
    EXPECT_TRUE(Files::exists(out / "V1 001.50.jpg"));
    EXPECT_TRUE(Files::exists(out / "V1 003.00.jpg"));

    const auto missing = runTarvi(folder.path(), {"--still", "p.tvproj", "V9", "1", "out"});
    EXPECT_EQ(missing.output, "error: The project has no video V9.\n");
    EXPECT_EQ(missing.status, 1);
}

}  // namespace
}  // namespace tarvi
