/*
 * Runs the built program's --transcribe mode with a shell script in place of whisper-cli. The
 * fixture writes a project with four clips and a model file; each test then sets the script's body
 * with whisper.write before it runs the program. Results are checked in the printed report, in the
 * transcript read back from the package and in the package's activity.jsonl.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "core/Format/ProjectPackage.h"
#include "core/Transcription/Whisper.h"
#include "platform/json/Json.h"
#include "platform/system/Defaults.h"
#include "support/RunTarvi.h"
#include "support/ScopedEnvironment.h"
#include "support/StandInWhisper.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// whisper's JSON with two segments, from 100 to 200 ms and from 300 to 400 ms of the sound.
constexpr const char* twoSegments =
    "echo '{\"transcription\":[{\"offsets\":{\"from\":100,\"to\":200},\"text\":\" hello\"},"
    "{\"offsets\":{\"from\":300,\"to\":400},\"text\":\" world\"}]}' > \"$base.json\"\n";

// A newline at the end gives no extra empty line, so the last element is the last line printed.
// Empty text gives an empty list, on which back() must not be called.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The tags of the report lines, in printed order.
std::vector<std::string> reportedTags(const std::string& output) {
    std::vector<std::string> tags;
    for (const auto& line : linesOf(output)) {
        // The whole line has to match, so the indented transcript lines and error messages are
        // passed over. "C01: 2 lines in 0.1 s" gives "C01".
        if (std::regex_match(line, std::regex(R"(C\d+: \d+ lines in \d+\.\d s)"))) tags.push_back(line.substr(0, line.find(':')));
    }
    return tags;
}

// A project with clips numbered 3, 1 and 2 (in that order) of half a second each on one talk,
// and a clip 4 on footage that is gone; whisper is a stand-in and its standard model is there.
class HeadlessTranscribeTest : public testing::Test {
protected:
    // Called once, before the first fixture object is made, so the sample movie is asked for
    // before the members below change anything.
    static void SetUpTestSuite() { TestMedia::frames(); }

    // Has to stay above package, which is initialised from its folder; members are initialised in
    // the order they are declared.
    StandInWhisper whisper;
    const ScopedEnvironment config{"XDG_CONFIG_HOME", std::nullopt};
    Path package = whisper.folder() / "p.tvproj";
    // Set in SetUp to the id of the source that clips 1 to 3 share; the transcript is looked up by
    // it.
    Uuid talk;

    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running.
        if (StandInWhisper::shadowed()) GTEST_SKIP() << "whisper-cli is installed here";
        std::filesystem::create_directories(Whisper::standardModel().parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the program looks for it.
        std::ofstream(Whisper::standardModel()) << "model";
        ProjectPackage::create(package);
        Project project = ProjectPackage::read(package);
        Source source;
        source.path = (whisper.folder() / "talk.mp4").string();
        std::filesystem::copy_file(TestMedia::frames(), source.path);
        source.length = 2;
        source.note = "Anna and Bo";
        talk = source.id;
        Source gone;
        gone.path = (whisper.folder() / "gone.mp4").string();
        project.sources = {source, gone};
        // Stored out of order so that working in number order can be told from working in stored
        // order. Clip n starts at (n - 1) * 0.5, so clip 3 runs from 1.0 to 1.5 seconds.
        for (const int number : {3, 1, 2}) {
            Clip clip;
            clip.number = number;
            clip.source = talk;
            clip.start = (number - 1) * 0.5;
            clip.end = clip.start + 0.5;
            project.clips.push_back(clip);
        }
        Clip lost;
        lost.number = 4;
        lost.source = gone.id;
        lost.end = 1;
        project.clips.push_back(lost);
        // The clips are numbered by hand, so the highest number used is recorded by hand too.
        project.lastClip = 4;
        ProjectPackage::write(project, package);
    }

    // Each line of the file is one JSON value. If there is no file, the first getline fails and
    // the list is empty.
    std::vector<json::Value> activity() const {
        std::vector<json::Value> entries;
        std::ifstream in(package / "activity.jsonl");
        for (std::string line; std::getline(in, line);) entries.push_back(json::parse(line));
        return entries;
    }
};

TEST_F(HeadlessTranscribeTest, TranscribesTheChosenClipsInNumberOrder) {
    whisper.write(twoSegments);
    const Ran ran = runTarvi(whisper.folder(), {"--transcribe", "p.tvproj", "all"});
    EXPECT_EQ(ran.status, 0) << ran.output;
    // This accepts the three clips in any order; the check of the tags below fixes the order.
    EXPECT_TRUE(std::regex_match(ran.output, std::regex(R"((C0[123]: 2 lines in \d+\.\d s\n    hello\n    world\n){3})")))
        << ran.output;
    EXPECT_EQ(reportedTags(ran.output), (std::vector<std::string>{"C01", "C02", "C03"}));

    const Project project = ProjectPackage::read(package);
    const auto& lines = project.transcripts.at(talk)->lines;
    // Two segments from each of three clips, all in the one transcript of their shared source.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_DOUBLE_EQ(lines[0].start, 0.1);
    EXPECT_DOUBLE_EQ(lines[0].end, 0.2);
    EXPECT_EQ(lines[0].text, "hello");
    // whisper's times count from the start of the clip and are moved to the source's time: clip 3
    // starts at 1.0 s, and 300 ms later is 1.3 s.
    EXPECT_DOUBLE_EQ(lines[5].start, 1.3);
    EXPECT_EQ(lines[5].text, "world");

    // No language anywhere: Thai; the source's note is the hint.
    const auto passed = whisper.arguments();
    // whisper is started once for each clip with 14 arguments, so indexes 0 to 13 belong to the
    // first clip's run.
    ASSERT_EQ(passed.size(), 3 * 14u);
    EXPECT_EQ(passed[5], "th");
    EXPECT_EQ(passed[13], "Anna and Bo");

    const auto entries = activity();
    ASSERT_EQ(entries.size(), 3u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        // Entries are in the order of the work: index 0 is C01.
        EXPECT_EQ(entry["title"], "Transcribe C0" + std::to_string(i + 1));
        EXPECT_EQ(entry["kind"], "transcribe");
        EXPECT_EQ(entry["engine"], "whisper (on this computer)");
        EXPECT_EQ(entry["state"], "done");
        EXPECT_TRUE(entry["request"].get<std::string>().starts_with("whisper-cli -m " + Whisper::standardModel().string()));
        EXPECT_TRUE(std::regex_match(entry["started"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
        EXPECT_TRUE(entry.contains("ended"));
        EXPECT_FALSE(entry.contains("cost"));
    }
}

TEST_F(HeadlessTranscribeTest, TagsAreMatchedExactly) {
    whisper.write(twoSegments);
    struct Case {
        std::string selection;
        std::vector<std::string> done;
    };
    // The list is split at commas without trimming, so " C02" with its space matches no clip. An
    // empty item is passed over, and "C03,,C01" is still done in number order.
    const Case cases[] = {
        {"c01", {}},
        {"C01, C02", {"C01"}},
        {"C03,,C01", {"C01", "C03"}},
        {"C04", {}},  // its footage is missing
    };
    // All cases share one package. C01 is reported in two of them, so a clip that already has
    // lines is transcribed again when chosen.
    for (const auto& c : cases) {
        const Ran ran = runTarvi(whisper.folder(), {"--transcribe", "p.tvproj", c.selection});
        EXPECT_EQ(ran.status, 0) << c.selection;
        EXPECT_EQ(reportedTags(ran.output), c.done) << c.selection;
        if (c.done.empty()) {
            EXPECT_EQ(ran.output, "") << c.selection;
        }
    }
}

TEST_F(HeadlessTranscribeTest, AFailureStopsAtItsClipAndKeepsTheClipsBefore) {
    // Written to the settings file before the run; the language argument checked below is then
    // "en" and not "th".
    Defaults(Defaults::standardFile()).set("language", "en");
    const Path count = whisper.folder() / "count";
    // The count is kept in a file because each clip starts the script afresh. The first run finds
    // no file, takes 0 and writes 1, then prints the segments. The second reaches 2 and exits
    // before them, with its message on standard error.
    whisper.write("n=$(cat '" + count.string() + "' 2>/dev/null || echo 0)\nn=$((n + 1))\necho $n > '" +
                  count.string() + "'\nif [ $n -ge 2 ]; then echo 'the model broke' >&2; exit 1; fi\n" + twoSegments);
    const Ran ran = runTarvi(whisper.folder(), {"--transcribe", "p.tvproj", "all"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(linesOf(ran.output).back(), "error: whisper-cli stopped with an error. the model broke");
    EXPECT_EQ(reportedTags(ran.output), (std::vector<std::string>{"C01"}));
    EXPECT_EQ(whisper.arguments()[5], "en");
    // The two lines of C01 are on disk although the run failed, so a finished clip's lines do not
    // wait for the others.
    EXPECT_EQ(ProjectPackage::read(package).transcripts.at(talk)->lines.size(), 2u);
    // Only one entry, although whisper was started twice.
    EXPECT_EQ(activity().size(), 1u);
}

}  // namespace
}  // namespace tarvi
