#include <gtest/gtest.h>

#include <thread>

#include "core/Playbooks/Problem.h"
#include "core/Transcription/Sound.h"
#include "core/Transcription/Transcription.h"
#include "core/Transcription/Whisper.h"
#include "platform/system/Cancelled.h"
#include "platform/system/PrivateTemporaryFolder.h"
#include "platform/system/TemporaryPath.h"
#include "support/ScopedEnvironment.h"
#include "support/Script.h"
#include "support/StandInWhisper.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"
#include "support/TimedTextPrinting.h"

namespace tarvi {
namespace {

// Little-endian. The top byte is made unsigned before its shift, so a value of 0x80 or more does
// not run into the sign bit of an int.
std::uint32_t number(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Keeps only times and text, so that results compare with plain literals whatever ids the lines
// carry.
std::vector<TimedText> timed(const std::vector<Line>& lines) {
    std::vector<TimedText> out;
    for (const auto& line : lines) out.push_back({line.start, line.end, line.text});
    return out;
}

Source sourceAt(const Path& file) {
    Source source;
    source.path = file.string();
    return source;
}

// An engine that looks at the WAV it is given and answers with canned lines, or fails.
class FakeEngine : public Transcriber {
public:
    std::vector<TimedText> answer;
    bool fail = false;
    // Mutable because transcribe() is const. The size has to be noted during the call, since the
    // WAV is gone by the time Transcription::lines returns.
    mutable Path given;
    mutable std::uintmax_t givenSize = 0;
    mutable std::string givenLanguage, givenHint;

    std::string name() const override { return "fake"; }
    bool paid() const override { return false; }
    Transcribed transcribe(const Path& wav, const std::string& language, const std::string& hint,
                           std::stop_token) const override {
        given = wav;
        givenSize = std::filesystem::file_size(wav);
        givenLanguage = language;
        givenHint = hint;
        if (fail) throw Problem("the engine broke");
        return {answer, 0.25, "fake request"};
    }
};

class TranscriptionTest : public testing::Test {
protected:
    // The media are made in the real temporary folder, before the test's own replaces it.
    static void SetUpTestSuite() { TestMedia::frames(); }

    // Declared before the environment change that uses its path. Members are destroyed in reverse,
    // so TMPDIR is restored before the folder goes away.
    TemporaryFolder folder;
    const ScopedEnvironment temporary{"TMPDIR", folder.path().string()};

    bool noTemporaryFiles() const { return std::filesystem::is_empty(privateTemporaryFolder()); }
};

TEST_F(TranscriptionTest, OneSecondOfSoundIsA32044ByteWav) {
    const TemporaryPath wav(Sound::wav(TestMedia::frames(), {0.5, 1.5}, {}));
    const Bytes bytes = Files::read(wav.path());
    // One second at 16000 samples of 2 bytes is 32000 bytes, plus the 44 of the header.
    EXPECT_EQ(bytes.size(), 32044u);
    EXPECT_EQ(number(bytes, 4), 32036u);
    EXPECT_EQ(number(bytes, 40), 32000u);
    EXPECT_EQ(wav.path().parent_path(), privateTemporaryFolder());
}

TEST_F(TranscriptionTest, FootageWithoutSoundIsRefusedAndLeavesNothing) {
    try {
        Sound::wav(TestMedia::mute(), {0, 1}, {});
        FAIL();
    } catch (const Problem& problem) {
        EXPECT_EQ(problem.message(), TestMedia::mute().filename().string() + " has no sound to transcribe.");
    }
    EXPECT_TRUE(noTemporaryFiles());
}

TEST_F(TranscriptionTest, AStopWhileReadingWritesNothing) {
    std::stop_source stop;
    // Requested before the call, so the outcome does not depend on timing.
    stop.request_stop();
    EXPECT_THROW(Sound::wav(TestMedia::frames(), {0, 2}, stop.get_token()), Cancelled);
    EXPECT_TRUE(noTemporaryFiles());
}

TEST_F(TranscriptionTest, EngineLinesComeBackInSourceTimeAndTheWavIsRemoved) {
    FakeEngine engine;
    // The range starts at 0.5, which is added to every time: 0.5 to 0.75 becomes 1.0 to 1.25. The
    // second line would end at 1.4 + 0.5 = 1.9 and is cut to the range's end, 1.5. It starts
    // earlier than the first but keeps its place, so lines are not sorted.
    engine.answer = {{0.5, 0.75, "first"}, {0.2, 1.4, "runs past the end"}};
    const auto result =
        Transcription::lines(sourceAt(TestMedia::frames()), {0.5, 1.5}, "th", "a hint", engine, {});
    EXPECT_EQ(timed(result.lines), (std::vector<TimedText>{{1.0, 1.25, "first"}, {0.7, 1.5, "runs past the end"}}));
    EXPECT_EQ(result.cost, 0.25);
    EXPECT_EQ(result.request, "fake request");
    EXPECT_EQ(engine.givenSize, 32044u);
    EXPECT_EQ(engine.givenLanguage, "th");
    EXPECT_EQ(engine.givenHint, "a hint");
    EXPECT_FALSE(std::filesystem::exists(engine.given));
}

TEST_F(TranscriptionTest, AFailingEngineLeavesNoWav) {
    FakeEngine engine;
    engine.fail = true;
    try {
        Transcription::lines(sourceAt(TestMedia::frames()), {0, 1}, "th", "", engine, {});
        FAIL();
    } catch (const Problem& problem) {
        EXPECT_EQ(problem.message(), "the engine broke");
    }
    EXPECT_TRUE(noTemporaryFiles());
}

TEST(TranscriptionWithWhisper, AStopEndsWhisperAndLeavesNoTemporaryFile) {
    if (StandInWhisper::shadowed()) GTEST_SKIP() << "whisper-cli is installed here";
    const auto media = TestMedia::frames();  // made before the temporary folder changes
    StandInWhisper whisper;
    const Path started = whisper.folder() / "started";
    makeSignalPipe(started);
    // The script leaves half-made output first and signals only afterwards, so the stop arrives
    // when there is something to clean up. The sleep is far longer than the test should take: only
    // the stop ends it early.
    whisper.write("echo partial > \"$base.json\"\necho $$ > '" + started.string() + "'\nexec sleep 30\n");
    std::stop_source stop;
    std::jthread stopper([&] {
        awaitSignal(started);
        stop.request_stop();
    });
    EXPECT_THROW(Transcription::lines(sourceAt(media), {0, 1}, "th", "", Whisper(whisper.model()), stop.get_token()),
                 Cancelled);
    EXPECT_TRUE(whisper.temporaryFiles().empty());
}

TEST(TranscriptionWithWhisper, WhisperOffsetsArePlacedAfterTheRangeStart) {
    if (StandInWhisper::shadowed()) GTEST_SKIP() << "whisper-cli is installed here";
    const auto media = TestMedia::frames();
    StandInWhisper whisper;
    // Offsets are milliseconds from the start of the WAV: 500 becomes 0.5 s, and with the range's
    // start at 1 the line begins at 1.5. The space before the word is trimmed by the time the line
    // comes back.
    whisper.write(
        "echo '{\"transcription\":[{\"offsets\":{\"from\":500,\"to\":750},\"text\":\" hello\"}]}' > \"$base.json\"\n");
    const auto result = Transcription::lines(sourceAt(media), {1, 2}, "en", "", Whisper(whisper.model()), {});
    EXPECT_EQ(timed(result.lines), (std::vector<TimedText>{{1.5, 1.75, "hello"}}));
    EXPECT_TRUE(whisper.temporaryFiles().empty());
}

TEST(Transcription, PlacesEngineLinesInTheRange) {
    // In the range 10 to 12, the second line's end of 12.5 is cut to 12. The third ends before it
    // starts and has spaces around its text, and both are left alone. The fourth would start at
    // 12.1, past the end, and is dropped.
    const std::vector<TimedText> engine = {
        {0.5, 0.75, "first"}, {1.5, 2.5, "past the end"}, {0.2, 0.1, " kept as given "}, {2.1, 2.4, "after"}};
    const auto lines = Transcription::inSourceTime(engine, {10, 12});
    std::vector<TimedText> placed;
    for (const auto& line : lines) {
        EXPECT_FALSE(line.gone);
        placed.push_back({line.start, line.end, line.text});
    }
    EXPECT_EQ(placed, (std::vector<TimedText>{{10.5, 10.75, "first"}, {11.5, 12, "past the end"},
                                              {10.2, 10.1, " kept as given "}}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].id, lines[1].id);
    // In an empty range a line starting exactly at the end is still kept, with its end cut from
    // 3.5 to 3. Only a start beyond the end drops a line.
    const auto empty = Transcription::inSourceTime({{0, 0.5, "a"}}, {3, 3});
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].start, 3);
    EXPECT_EQ(empty[0].end, 3);
}

TEST(Transcription, ScribeCostsFortyCentsAnHour) {
    EXPECT_DOUBLE_EQ(Transcription::scribeCost(3600), 0.4);
    // The cost grows in proportion to the seconds: 90 / 3600 × 0.4 = 0.01.
    EXPECT_DOUBLE_EQ(Transcription::scribeCost(90), 0.01);
}

}  // namespace
}  // namespace tarvi
