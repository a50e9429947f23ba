#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Format/ProjectPackage.h"
#include "support/TemporaryFolder.h"

extern char** environ;

// What a user runs, measured as whole processes: `tarvi --export` of a vertical split video from
// 1920 × 1080 footage at 30 fps against one ffmpeg command doing the same crops, scaling,
// stacking and encoding (the same x264 preset and rate factor, AAC, fast start), ffmpeg choosing
// its own number of threads as it does for its users. Both run one after the other on the same
// cores: the first two, and then the first four, of the cores this benchmark is given (a case
// that lacks them is skipped), for a program that keeps pace on two may wait on itself on four.
// The counters give each one's wall time, processor time (user and system) and peak memory, and
// the ratios.
namespace tarvi {
namespace {

constexpr double kSplitSeconds = 30;
// The long export that shows whether memory grows with an export's length.
constexpr double kLongSeconds = 120;

// The default framing of the split of 1920 × 1080 footage: the upper panel from the middle of the
// picture, the lower from the face box.
const char* const kSplitFilter =
    "[0:v]split=2[a][b];[a]crop=1215:1080:352:0,scale=1080:960[top];[b]crop=680:604:1176:475,scale=1080:960[bot];"
    "[top][bot]vstack=inputs=2,format=yuv420p[v]";

struct Measured {
    double wall = 0;
    double processor = 0;
    double peakMegabytes = 0;
};

// Runs the program to its end, its output discarded, and measures it alone.
Measured measure(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot run " + arguments[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed");
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return {wall.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024};
}

void run(const std::vector<std::string>& arguments) { measure(arguments); }

// The first `count` of the cores this process may use, as taskset lists them; nothing when it
// may use fewer.
std::optional<std::string> firstCores(int count) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::nullopt;
    std::string list;
    int found = 0;
    for (int core = 0; core < CPU_SETSIZE && found < count; ++core) {
        if (!CPU_ISSET(core, &allowed)) continue;
        list += (found > 0 ? "," : "") + std::to_string(core);
        ++found;
    }
    if (found < count) return std::nullopt;
    return list;
}

// The program run on the cores only.
std::vector<std::string> pinned(const std::string& cores, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"taskset", "-c", cores});
    return arguments;
}

// The footage and the projects, made once in a folder that is the exports' home too, so that the
// program's settings and caches of the person running the benchmark stay untouched.
struct Workshop {
    TemporaryFolder folder;
    Path footage = folder.path() / "footage.mp4";

    Workshop() {
        const Path home = folder.path() / "home";
        std::filesystem::create_directories(home / ".config");
        std::filesystem::create_directories(home / "run");
        std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // A flat background with two busy moving patches, one where the upper panel shows and
        // one in the face box, and a tone.
        const std::string length = std::to_string(kLongSeconds);
        run({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=0x336699:s=1920x1080:r=30:d=" + length,
             "-f", "lavfi", "-i", "testsrc2=s=320x240:r=30:d=" + length, "-f", "lavfi", "-i",
             "testsrc2=s=240x240:r=30:d=" + length, "-f", "lavfi", "-i", "sine=f=440:r=48000:d=" + length,
             "-filter_complex",
             "[0:v][1:v]overlay=x='400+mod(t*30,900)':y=300:shortest=1[u];[u][2:v]overlay=x=1400:y=600:shortest=1,"
             "format=yuv420p[v]",
             "-map", "[v]", "-map", "3:a", "-c:v", "libx264", "-preset", "ultrafast", "-crf", "18", "-g", "30", "-c:a", "aac",
             "-shortest", footage.string()});
    }

    // A project of one split video of the footage's first `seconds`; with captions of a line said
    // every two seconds and a sticker over it all, when asked.
    Path project(const std::string& name, double seconds, bool captionsAndOverlay) {
        const Path package = folder.path() / (name + ".tvproj");
        // Made afresh for every repetition of a benchmark: `--new` refuses a package already there.
        std::filesystem::remove_all(package);
        run({TARVI_BINARY, "--new", package.string()});
        run({TARVI_BINARY, "--add-files", package.string(), footage.string()});
        Project project = ProjectPackage::read(package);
        const Source& source = project.sources.at(0);
        Video video{.number = 1, .title = "Split"};
        video.cuts = {Cut{.source = source.id, .start = 0, .end = seconds}};
        Look look;
        look.shots = {Shot{.source = source.id, .at = 0, .layout = Shot::Layout::split}};
        look.captions.on = captionsAndOverlay;
        if (captionsAndOverlay) {
            Transcript said;
            for (int i = 0; i * 2 < seconds; ++i)
                said.lines.push_back(Line{.start = i * 2.0, .end = i * 2.0 + 1.9, .text = "the quick brown fox number " + std::to_string(i)});
            project.transcripts[source.id] = said;
            look.overlays = {Overlay{.playbook = "stock.sticker", .source = source.id, .at = 0, .length = seconds, .stretch = true}};
        }
        video.look = look;
        project.videos = {video};
        project.lastVideo = 1;
        ProjectPackage::write(project, package);
        return package;
    }
};

Workshop& workshop() {
    static Workshop made;
    return made;
}

std::vector<std::string> exportOf(const Path& package) {
    return {TARVI_BINARY, "--export", package.string(), "V1", (workshop().folder.path() / "out.mp4").string()};
}

std::vector<std::string> ffmpegSplit(double seconds) {
    return {"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", workshop().footage.string(), "-t", std::to_string(seconds),
            "-filter_complex", kSplitFilter, "-map", "[v]", "-map", "0:a", "-c:v", "libx264", "-preset", "fast", "-crf",
            "18", "-c:a", "aac", "-movflags", "+faststart", (workshop().folder.path() / "ref.mp4").string()};
}

void report(benchmark::State& state, const Measured& ffmpeg, const Measured& ours) {
    state.counters["ffmpeg_wall_s"] = ffmpeg.wall;
    state.counters["ffmpeg_cpu_s"] = ffmpeg.processor;
    state.counters["ffmpeg_MB"] = ffmpeg.peakMegabytes;
    state.counters["tarvi_wall_s"] = ours.wall;
    state.counters["tarvi_cpu_s"] = ours.processor;
    state.counters["tarvi_MB"] = ours.peakMegabytes;
    state.counters["wall_ratio"] = ours.wall / ffmpeg.wall;
    state.counters["cpu_ratio"] = ours.processor / ffmpeg.processor;
    state.counters["memory_ratio"] = ours.peakMegabytes / ffmpeg.peakMegabytes;
}

// The split against ffmpeg's on as many cores as the benchmark's argument, with or without
// captions and an overlay (which ffmpeg's command leaves out: the ratio says what they cost over
// the plain job).
void exportAgainstFfmpeg(benchmark::State& state, bool captionsAndOverlay) {
    const auto cores = firstCores(static_cast<int>(state.range(0)));
    if (!cores) {
        state.SkipWithError("fewer cores than the case needs");
        return;
    }
    const Path package = workshop().project(captionsAndOverlay ? "captioned" : "plain", kSplitSeconds, captionsAndOverlay);
    for (auto _ : state) {
        const Measured ffmpeg = measure(pinned(*cores, ffmpegSplit(kSplitSeconds)));
        const Measured ours = measure(pinned(*cores, exportOf(package)));
        state.SetIterationTime(ours.wall);
        report(state, ffmpeg, ours);
    }
}

void BM_ExportSplit(benchmark::State& state) { exportAgainstFfmpeg(state, false); }
void BM_ExportSplitCaptionsOverlay(benchmark::State& state) { exportAgainstFfmpeg(state, true); }

// The peak memory of exports of two lengths: a long export must hold no more than a short one.
void BM_ExportPeakMemoryByLength(benchmark::State& state) {
    const Path shorter = workshop().project("shorter", kLongSeconds / 4, false);
    const Path longer = workshop().project("longer", kLongSeconds, false);
    for (auto _ : state) {
        const Measured little = measure(exportOf(shorter));
        const Measured much = measure(exportOf(longer));
        state.SetIterationTime(much.wall);
        state.counters["short_MB"] = little.peakMegabytes;
        state.counters["long_MB"] = much.peakMegabytes;
        state.counters["growth_ratio"] = much.peakMegabytes / little.peakMegabytes;
    }
}

BENCHMARK(BM_ExportSplit)->ArgName("cores")->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();
BENCHMARK(BM_ExportSplitCaptionsOverlay)->ArgName("cores")->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();
BENCHMARK(BM_ExportPeakMemoryByLength)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

}  // namespace
}  // namespace tarvi
