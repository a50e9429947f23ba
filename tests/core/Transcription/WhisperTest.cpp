/*
 * Runs the Whisper engine against a shell script that stands in for whisper-cli, and checks how
 * programs are looked up and started. Each script writes its JSON to "$base.json", prints errors
 * or waits, and the tests then compare the parsed lines, the arguments passed and the errors
 * thrown. After runs that succeed, fail or are stopped, neither JSON nor log may remain. The
 * lookup tests need no script engine: they set up folders, PATH and HOME themselves.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <thread>

#include "core/Playbooks/Problem.h"
#include "core/Transcription/Tool.h"
#include "core/Transcription/Whisper.h"
#include "platform/json/Json.h"
#include "platform/system/Cancelled.h"
#include "platform/system/PrivateTemporaryFolder.h"
#include "support/ScopedEnvironment.h"
#include "support/Script.h"
#include "support/StandInWhisper.h"
#include "support/TemporaryFolder.h"
#include "support/TimedTextPrinting.h"

namespace tarvi {
namespace {

class WhisperTest : public testing::Test {
protected:
    StandInWhisper whisper;

    void SetUp() override {
        // A skip in SetUp keeps the test's body from running at all.
        if (StandInWhisper::shadowed()) GTEST_SKIP() << "whisper-cli is installed here";
    }

    Path model() const { return whisper.model(); }
    // Only a path: no file is made there, and the scripts do not read it. Its name without the
    // extension decides where the JSON is expected.
    Path wav() const { return privateTemporaryFolder() / "tarvi-0000.wav"; }
    void writeWhisper(const std::string& body) { whisper.write(body); }
    std::vector<Path> temporaryFiles() const { return whisper.temporaryFiles(); }
};

TEST_F(WhisperTest, ReadsSegmentsIntoLinesAndRemovesItsFiles) {
    // The shell's printf turns \377 into the byte FF, which is not valid UTF-8, and the doubled
    // backslashes into JSON escapes. The bad byte and the outer white space must vanish from the
    // text. The second segment holds nothing else, so it gives no line. Fractions of a millisecond
    // survive: 900.5 becomes 0.9005 s.
    writeWhisper(
        "printf '{\"transcription\":[{\"offsets\":{\"from\":500,\"to\":750},\"text\":\" hello \\377\"},"
        "{\"offsets\":{\"from\":750,\"to\":900},\"text\":\"\\377\\\\n \"},"
        "{\"offsets\":{\"from\":900.5,\"to\":1200},\"text\":\"\\\\tworld\"}],\"params\":{}}' > \"$base.json\"\n");
    const auto result = Whisper(model()).transcribe(wav(), "th", "", {});
    EXPECT_EQ(result.lines, (std::vector<TimedText>{{0.5, 0.75, "hello"}, {0.9005, 1.2, "world"}}));
    EXPECT_EQ(result.cost, 0);
    const auto base = (privateTemporaryFolder() / "tarvi-0000").string();
    const std::vector<std::string> expected = {"-m", model().string(), "-f", wav().string(), "-l", "th",
                                               "-np", "-ml", "60", "-oj", "-of", base};
    EXPECT_EQ(whisper.arguments(), expected);
    EXPECT_EQ(result.request, "whisper-cli -m " + model().string() + " -f " + wav().string() +
                                  " -l th -np -ml 60 -oj -of " + base);
    EXPECT_TRUE(temporaryFiles().empty()) << "no JSON and no log left";
}

TEST_F(WhisperTest, AHintIsPassedAsOneArgumentAfterPrompt) {
    writeWhisper("echo '{\"transcription\":[]}' > \"$base.json\"\n");
    // Quotes, a command substitution and backticks: were the hint to pass through a shell, it
    // would be split or expanded and no longer match.
    const std::string hint = "Anna's \"talk\"; $(rm -rf ~) `id`";
    const auto result = Whisper(model()).transcribe(wav(), "en", hint, {});
    EXPECT_TRUE(result.lines.empty());
    const auto passed = whisper.arguments();
    // The 12 arguments of a run without a hint, then the option and its value at 12 and 13.
    ASSERT_EQ(passed.size(), 14u);
    EXPECT_EQ(passed[12], "--prompt");
    EXPECT_EQ(passed[13], hint);
}

TEST_F(WhisperTest, AFailingRunNamesTheLastLineOfStandardError) {
    struct Case {
        std::string standardError;
        std::string message;
    };
    // printf turns each \\n into a line break, so the first case ends in blank lines, which must
    // be passed over to reach the error. With nothing printed, the message ends after its fixed
    // part, space included.
    const Case cases[] = {
        {"loading model\\nerror: failed to read audio\\n\\n\\n", "whisper-cli stopped with an error. error: failed to read audio"},
        {"", "whisper-cli stopped with an error. "},
    };
    for (const auto& c : cases) {
        // Valid JSON is written before the exit with 2, so the exit status alone has to make the
        // run fail, and the JSON must still be removed.
        writeWhisper("printf '" + c.standardError + "' >&2\necho '{}' > \"$base.json\"\nexit 2\n");
        try {
            Whisper(model()).transcribe(wav(), "th", "", {});
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Problem& problem) {
            EXPECT_EQ(problem.message(), c.message);
        }
        EXPECT_TRUE(temporaryFiles().empty());
    }
}

TEST_F(WhisperTest, AStopTerminatesWhisperAndLeavesNoFile) {
    const Path started = whisper.folder() / "started";
    makeSignalPipe(started);
    // $$ is the shell's process id, and exec lets sleep take over that same process. The id sent
    // through the pipe is therefore the one that the stop has to end.
    writeWhisper("echo partial > \"$base.json\"\necho $$ > '" + started.string() + "'\nexec sleep 30\n");
    std::stop_source stop;
    pid_t child = 0;
    std::jthread stopper([&] {
        child = std::atoi(awaitSignal(started).c_str());
        stop.request_stop();
    });
    EXPECT_THROW(Whisper(model()).transcribe(wav(), "th", "", stop.get_token()), Cancelled);
    // The other thread writes `child`, so it must have finished before the value is read here.
    stopper.join();
    ASSERT_GT(child, 0);
    // Signal 0 only asks whether the process exists. An ended child that nobody has waited for
    // would still answer 0, so this also checks that it was reaped.
    EXPECT_EQ(::kill(child, 0), -1) << "whisper-cli still runs";
    EXPECT_TRUE(temporaryFiles().empty());
}

TEST_F(WhisperTest, OutputOfTheWrongShapeFailsAndIsRemoved) {
    // The segment has no text. The error's path names the field and the segment's index.
    writeWhisper("echo '{\"transcription\":[{\"offsets\":{\"from\":0,\"to\":1}}]}' > \"$base.json\"\n");
    try {
        Whisper(model()).transcribe(wav(), "th", "", {});
        FAIL();
    } catch (const json::DecodeError& error) {
        EXPECT_EQ(error.path(), "transcription[0].text");
    }
    // An exit status of 0 is not enough: the JSON has to be there to be read.
    writeWhisper("exit 0\n");
    EXPECT_THROW(Whisper(model()).transcribe(wav(), "th", "", {}), FileError) << "no JSON written";
    EXPECT_TRUE(temporaryFiles().empty());
}

TEST_F(WhisperTest, MissingProgramOrModelIsRefusedBeforeRunning) {
    // No script has been written yet, so the program is what is reported missing.
    EXPECT_EQ(Whisper::missing(model()), "whisper is not installed: see \"Transcription\" in the README");
    writeWhisper("exit 0\n");
    EXPECT_EQ(Whisper::missing(model()), std::nullopt);
    // rfind from position 0 tests for a prefix. If nothing were missing, the empty string would
    // fail the comparison.
    EXPECT_EQ(Whisper::missing().value_or("").rfind("whisper's model is missing. In a terminal: mkdir -p ~/.whisper-models", 0), 0u);
    // The model checked is the one the engine was given, not the standard one.
    const Path elsewhere = whisper.folder() / "other.bin";
    try {
        Whisper(elsewhere).transcribe(wav(), "th", "", {});
        FAIL();
    } catch (const Problem& problem) {
        EXPECT_EQ(problem.message(), "whisper's model " + elsewhere.string() + " is missing.");
    }
    EXPECT_FALSE(whisper.ran());
    EXPECT_EQ(Whisper(model()).name(), "whisper (on this computer)");
}

TEST(Tool, FindsTheFirstExecutableFileInTheFolders) {
    TemporaryFolder folder;
    const Path first = folder.path() / "first", second = folder.path() / "second", third = folder.path() / "third";
    for (const auto& f : {first, second, third}) std::filesystem::create_directories(f);
    writeScript(second / "tool", "exit 0\n");
    writeScript(third / "tool", "exit 0\n");
    // A plain file without the execute bit and, below, a directory named like the tool both come
    // earlier in the search and must be passed over. The second and third folders both qualify,
    // and the earlier one wins.
    std::ofstream(first / "tool") << "not executable";
    std::filesystem::create_directories(first / "dir" / "tool");
    EXPECT_EQ(Tool::find("tool", {first / "dir", first, second, third}), second / "tool");
    EXPECT_EQ(Tool::find("other", {first, second, third}), std::nullopt);
}

TEST(Tool, SearchesPathThenTheUsualFolders) {
    // The empty entry between the two colons is dropped and does not become a folder.
    const ScopedEnvironment path("PATH", "/a::/b");
    const ScopedEnvironment home("HOME", "/home/someone");
    EXPECT_EQ(Tool::searchFolders(), (std::vector<Path>{"/a", "/b", "/usr/local/bin", "/home/someone/.local/bin"}));
}

TEST(Tool, AMissingProgramIsAProblem) {
    TemporaryFolder folder;
    // Both variables point at an empty folder, but /usr/local/bin is still searched, hence a name
    // that no real program is likely to have.
    const ScopedEnvironment path("PATH", folder.path().string());
    const ScopedEnvironment home("HOME", folder.path().string());
    try {
        Tool::run("tarvi-no-such-tool", {}, {});
        FAIL();
    } catch (const Problem& problem) {
        EXPECT_EQ(problem.message(), "tarvi-no-such-tool is not installed. Install it, then try again.");
    }
}

}  // namespace
}  // namespace tarvi
