/*
 * Checks how the editor picks stretches of footage, asks before a paid run, and turns whisper's
 * output into transcript lines. The first tests use a project of invented paths and look at
 * stretches, prices, toasts, beeps and history. The later ones run the transcription job against a
 * shell script standing in for whisper, then read the project, the activity records in the package
 * and the script's run count. A job can still be running when the awaited call returns, so tests
 * that start one wait until work() is no longer busy before reading its lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QCoro/QCoroTask>
#include <QElapsedTimer>

#include "app/Support/EditorHarness.h"
#include "app/Support/WaitFor.h"
#include "core/AI/Activity.h"
#include "core/Transcription/Whisper.h"
#include "support/ScopedEnvironment.h"
#include "support/StandInWhisper.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

Clip clipOf(const Uuid& source, int number, double start, double end) {
    Clip clip;
    clip.number = number;
    clip.source = source;
    clip.start = start;
    clip.end = end;
    return clip;
}

// A long source with clips numbered 1 to 3 starting at 30, 10 and 10 s, and one without clips.
Project clippedProject() {
    // The clips take their source's id from the Source object itself, so they still match after it
    // is copied into the project. C02 and C03 share the start 10 on purpose, to test how ties are
    // ordered.
    Project project;
    Source clipped{.path = "/nowhere/long.mov", .length = 3000};
    Source bare{.path = "/nowhere/bare.mov", .length = 50};
    project.sources = {clipped, bare};
    project.clips = {clipOf(clipped.id, 1, 30, 1830), clipOf(clipped.id, 2, 10, 910), clipOf(clipped.id, 3, 10, 20)};
    project.lastClip = 3;
    return project;
}

// Members are initialised in the order written: the ids are read through project, which refers
// into the editor, which the harness owns.
class StretchesTest : public testing::Test {
protected:
    EditorHarness h{clippedProject()};
    Editor& editor = *h.editor;
    const Project& project = editor.project();
    Uuid clipped = project.sources[0].id;
    Uuid bare = project.sources[1].id;
};

TEST_F(StretchesTest, ClipsInStartOrderElseTheWholeSource) {
    struct Case {
        std::vector<Uuid> sources;
        std::vector<Stretch> stretches;
    };
    const Stretch c01{clipped, {30, 1830}, "C01"}, c02{clipped, {10, 910}, "C02"}, c03{clipped, {10, 20}, "C03"};
    const Stretch whole{bare, {0, 50}, "bare.mov"};
    // Sources keep the order asked for, and clips are sorted by start within each. C02 and C03
    // both start at 10 and stay in project order, although C03 ends first. A source without clips
    // gives one stretch over its full length, named after its file, and an unknown id gives none.
    for (const Case& each : {Case{{clipped}, {c02, c03, c01}}, Case{{bare, clipped}, {whole, c02, c03, c01}},
                             Case{{Uuid::random()}, {}}}) {
        EXPECT_EQ(editor.stretches(each.sources), each.stretches);
    }
}

TEST_F(StretchesTest, TheHeldStretchIsTheClipOrTheWholeSource) {
    EXPECT_EQ(editor.heldStretch(), std::nullopt);
    editor.holdSource(bare, 5);
    // The selected range of 10 to 20 s must not narrow the stretch: a held source still counts as
    // 0 to 50.
    editor.setRange(TimeRange{10, 20});
    EXPECT_EQ(editor.heldStretch(), (Stretch{bare, {0, 50}, "bare.mov"}));
    editor.hold(project.clips[2].id);
    EXPECT_EQ(editor.heldStretch(), (Stretch{clipped, {10, 20}, "C03"}));
}

TEST_F(StretchesTest, APaidRunStatesItsPriceFirst) {
    struct Case {
        std::vector<std::size_t> clips;
        QString title;
        QString message;
    };
    // Declining leaves only the question behind: no job and no beep. That lets the loop ask twice
    // on one editor.
    h.ui.agree = false;
    for (const Case& each :
         {Case{{0, 1}, "Transcribe 2 clips with Scribe?",
               "About $0.300, from your OpenRouter key. The lines it replaces are those of these clips."},
          Case{{2}, "Transcribe C03 with Scribe?",
               "About $0.001, from your OpenRouter key. The lines it replaces are those of these clips."}}) {
        // The price follows the summed clip length. C01 and C02 last 1800 + 900 = 2700 s for
        // $0.300, so the 10 s of C03 come to about $0.0011, shown as $0.001.
        std::vector<Uuid> ids;
        for (const std::size_t index : each.clips) ids.push_back(project.clips[index].id);
        QCoro::waitFor(editor.transcribe(ids, true));
        ASSERT_FALSE(h.ui.confirmations.empty());
        EXPECT_EQ(h.ui.confirmations.back().title, each.title);
        EXPECT_EQ(h.ui.confirmations.back().message, each.message);
        EXPECT_EQ(h.ui.confirmations.back().action, "Transcribe");
    }
    EXPECT_FALSE(editor.work().busy());
    EXPECT_EQ(h.ui.beeps, 0);
}

TEST_F(StretchesTest, APaidRunWithoutAKeyAsksThenSaysWhereToAddIt) {
    const ScopedEnvironment noKey("OPENROUTER_API_KEY", "");
    editor.holdSource(bare);
    // The question comes before the check for a key, so the user sees one confirmation and then
    // the refusal with its beep. At the rate of the clip prices, 50 s make about $0.0056, shown as
    // $0.006.
    QCoro::waitFor(editor.transcribeHeld(true));
    ASSERT_EQ(h.ui.confirmations.size(), 1u);
    EXPECT_EQ(h.ui.confirmations[0].title, "Transcribe bare.mov with Scribe?");
    EXPECT_EQ(h.ui.confirmations[0].message,
              "About $0.006, from your OpenRouter key. The lines it replaces are those of this stretch.");
    EXPECT_EQ(editor.toast(), "Add your OpenRouter key in Settings ▸ AI to use Scribe");
    EXPECT_EQ(h.ui.beeps, 1);
    EXPECT_FALSE(editor.work().busy());
}

TEST_F(StretchesTest, NothingHeldIsRefused) {
    QCoro::waitFor(editor.transcribeHeld(false));
    EXPECT_EQ(editor.toast(), "Pick a clip in the browser first");
    EXPECT_EQ(h.ui.beeps, 1);
}

TEST_F(StretchesTest, SettingTheLanguage) {
    struct Case {
        std::optional<std::string> code;
        std::size_t steps;
    };
    // The project starts without a language. Setting the value it already has adds no step, so the
    // counts run 0, 1, 1, 2; clearing the language is a step like setting it.
    for (const Case& each : {Case{std::nullopt, 0}, Case{"en", 1}, Case{"en", 1}, Case{std::nullopt, 2}}) {
        editor.setLanguage(each.code);
        EXPECT_EQ(editor.project().language, each.code);
        EXPECT_EQ(editor.history().past().size(), each.steps);
    }
    EXPECT_EQ(editor.history().past().back().name, "Set Language");
}

// whisper's JSON with two segments, from 100 to 200 ms and from 300 to 400 ms of the sound.
constexpr const char* twoSegments =
    "echo '{\"transcription\":[{\"offsets\":{\"from\":100,\"to\":200},\"text\":\" hello\"},"
    "{\"offsets\":{\"from\":300,\"to\":400},\"text\":\" world\"}]}' > \"$base.json\"\n";

// A two-second talk with three clips of half a second, transcribed by a stand-in whisper that
// counts its runs in "runs".
class TranscriptionJobTest : public testing::Test {
protected:
    static void SetUpTestSuite() { TestMedia::frames(); }

    // Declared before the harness, so it is destroyed after it and outlives the editor that runs
    // it.
    StandInWhisper whisper;
    // Built in SetUp, once the project is complete; it stays null when the test is skipped.
    std::unique_ptr<EditorHarness> harness;
    Editor* editor = nullptr;
    Uuid talk;

    void SetUp() override {
        // Returns from SetUp before anything is written, and gtest then leaves out the test body,
        // which would otherwise use the null editor.
        if (StandInWhisper::shadowed()) GTEST_SKIP() << "whisper-cli is installed here";
        std::filesystem::create_directories(Whisper::standardModel().parent_path());
        std::ofstream(Whisper::standardModel()) << "model";
        Project project;
        Source source{.path = (whisper.folder() / "talk.mp4").string(), .length = 2};
        std::filesystem::copy_file(TestMedia::frames(), source.path);
        talk = source.id;
        project.sources = {source};
        // The clips cover 0–0.5, 0.5–1 and 1–1.5 s, so a line's time tells which clip it came
        // from.
        for (int i = 0; i < 3; ++i) project.clips.push_back(clipOf(talk, i + 1, i * 0.5, i * 0.5 + 0.5));
        project.lastClip = 3;
        harness = std::make_unique<EditorHarness>(project);
        editor = harness->editor.get();
        // Fills the set of missing sources, which decides what may be transcribed. If the
        // assertion below fails, gtest does not run the test body.
        QCoro::waitFor(editor->findSources());
        ASSERT_TRUE(editor->missing().empty());
    }

    // The stand-in: counts the run, then does what the run of that number is told.
    void whisperDoes(const std::string& second) {
        // The count is written before the branch, so a test can see run 2 while it is still
        // sleeping. An exit in the second run ends the script before the JSON is written, whereas
        // "true" lets every run succeed. The script relies on $base being set before this text
        // runs.
        whisper.write("n=$(cat '" + runs().string() + "' 2>/dev/null || echo 0); n=$((n+1)); echo $n > '" +
                      runs().string() + "'\nif [ $n = 2 ]; then " + second + "; fi\n" + twoSegments);
    }
    Path runs() const { return whisper.folder() / "runs"; }
    // Before the first run there is no file to read, and n keeps its 0.
    int runCount() const {
        int n = 0;
        std::ifstream(runs()) >> n;
        return n;
    }
    std::vector<Uuid> clipIds() const {
        std::vector<Uuid> ids;
        for (const Clip& each : editor->project().clips) ids.push_back(each.id);
        return ids;
    }
    // Throws when the talk has no transcript yet. Call it again after a change instead of keeping
    // the reference.
    const std::vector<Line>& lines() const { return editor->project().transcripts.at(talk)->lines; }
    std::vector<std::string> states() const {
        std::vector<std::string> found;
        for (const Activity& each : Activity::read(harness->package)) found.push_back(each.state);
        return found;
    }
};

TEST_F(TranscriptionJobTest, AFailingStretchIsToldAndTheOthersGoOn) {
    whisperDoes("echo 'no sound' >&2; exit 3");
    QCoro::waitFor(editor->transcribe(clipIds(), false));
    ASSERT_TRUE(waitFor([&] { return !editor->work().busy(); }));

    // Two lines each from C01 and C03, none from C02. Whisper's times count from the start of the
    // stretch, so 100 ms becomes 0 + 0.1 in C01 and 1.0 + 0.1 in C03.
    ASSERT_EQ(lines().size(), 4u);
    EXPECT_DOUBLE_EQ(lines()[0].start, 0.1);
    EXPECT_EQ(lines()[1].text, "world");
    EXPECT_DOUBLE_EQ(lines()[2].start, 1.1);
    // One record for each stretch, in running order; the failure in the middle does not end the
    // queue.
    EXPECT_EQ(states(), (std::vector<std::string>{"done", "failed", "done"}));
    const auto records = Activity::read(harness->package);
    EXPECT_EQ(records[0].title, "Transcribe C01");
    EXPECT_EQ(records[0].engine, "whisper (on this computer)");
    EXPECT_EQ(records[0].cost, std::nullopt);
    EXPECT_TRUE(records[0].request.has_value());
    ASSERT_TRUE(records[1].error.has_value());
    // The failed record carries an error and no request, the finished one a request. A run on this
    // computer has no cost.
    EXPECT_EQ(records[1].request, std::nullopt);
    ASSERT_EQ(harness->ui.beeps, 1);
    EXPECT_EQ(editor->toast(), QString::fromStdString("C02 could not be transcribed. " + *records[1].error));
    // Lines are no step of their own.
    EXPECT_TRUE(editor->history().past().empty());
}

TEST_F(TranscriptionJobTest, StopEndsWhisperAndTheJobQuietly) {
    whisperDoes("sleep 30");
    bool thenRan = false;
    // The callback refers to a local variable, so the job has to end before the test does; the
    // wait after stop() sees to that.
    QCoro::waitFor(editor->transcribeQueue(editor->stretches({talk}), false, [&] { thenRan = true; }));
    // Stopping only makes sense once the second run has begun. By then C01 is finished and whisper
    // is inside its sleep.
    ASSERT_TRUE(waitFor([&] { return runCount() == 2; }));
    EXPECT_EQ(editor->work().label(), "Transcribing C02, 2 of 3");
    QElapsedTimer stopping;
    stopping.start();
    editor->work().stop();
    ASSERT_TRUE(waitFor([&] { return !editor->work().busy(); }));
    // Far below the 30 s of the sleep, so stop() must end the process and not wait for it.
    EXPECT_LT(stopping.elapsed(), 3000);

    // The callback runs after a stopped job too. C03 leaves no record because it never started,
    // and the two lines of C01 stay.
    EXPECT_TRUE(thenRan);
    EXPECT_EQ(states(), (std::vector<std::string>{"done", "stopped"}));
    EXPECT_EQ(runCount(), 2);
    EXPECT_EQ(harness->ui.beeps, 0);
    EXPECT_EQ(editor->toast(), std::nullopt);
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(TranscriptionJobTest, AnotherJobRunningRefusesAndQueuesNothing) {
    whisperDoes("true");
    // Keeps the other job running for as long as the test needs. The job refers to this local, so
    // the gate is opened and the job awaited before the scope ends.
    Gate gate;
    editor->work().run("Describing C07", [&gate](Work::Relabel, std::stop_token) -> QCoro::Task<> {
        co_await gate.wait();
    });
    editor->hold(editor->project().clips[0].id);
    QCoro::waitFor(editor->transcribeHeld(false));
    EXPECT_EQ(editor->toast(), "Wait for Describing C07 to finish");
    EXPECT_EQ(harness->ui.beeps, 1);
    EXPECT_TRUE(editor->work().waiting().empty());
    gate.open();
    ASSERT_TRUE(waitFor([&] { return !editor->work().busy(); }));
    // Checked only after the first job has ended, when a queued transcription would have had its
    // chance to run.
    EXPECT_FALSE(whisper.ran());
}

TEST_F(TranscriptionJobTest, MissingSourcesAreLeftOut) {
    whisperDoes("true");
    // The movie is still on disk; the editor's set of missing sources alone leaves the talk out.
    // With nothing left to do, the call ends without a beep.
    editor->setMissing({talk});
    QCoro::waitFor(editor->transcribe(clipIds(), false));
    EXPECT_FALSE(editor->work().busy());
    EXPECT_EQ(harness->ui.beeps, 0);
    EXPECT_FALSE(whisper.ran());
}

TEST_F(TranscriptionJobTest, UndoingAnEarlierStepKeepsTheNewLines) {
    whisperDoes("true");
    editor->holdSource(talk, 0);
    editor->setRange(TimeRange{0.1, 0.3});
    editor->addNote("laughs");
    const std::uint64_t noted = editor->history().past().back().id;

    QCoro::waitFor(editor->transcribeQueue({Stretch{talk, {0, 0.5}, "C01"}}, false));
    ASSERT_TRUE(waitFor([&] { return !editor->work().busy(); }));
    ASSERT_EQ(lines().size(), 2u);

    // The note is still the last step, so undo reaches it and not the transcription. Undoing must
    // take back the note alone: putting back the whole earlier transcript would lose the two lines
    // that arrived since.
    EXPECT_EQ(editor->history().past().back().id, noted);
    editor->undo();
    EXPECT_TRUE(editor->project().transcripts.at(talk)->notes.empty());
    EXPECT_EQ(lines().size(), 2u);
    editor->redo();
    EXPECT_EQ(editor->project().transcripts.at(talk)->notes.size(), 1u);
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(TranscriptionJobTest, AddedFootageIsTranscribedWhenAsked) {
    whisperDoes("true");
    // A folder of its own, so that adding it brings in only new.mp4 and not the talk beside it.
    const Path folder = whisper.folder() / "Trip";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(TestMedia::frames(), folder / "new.mp4");
    QCoro::waitFor(editor->addFiles({folder}, true, false));
    ASSERT_TRUE(waitFor([&] { return !editor->work().busy(); }));
    const Uuid added = editor->project().sources.back().id;
    ASSERT_TRUE(editor->project().transcripts.contains(added));
    // The new source has no clips, so it is transcribed as one stretch: one run, one record, two
    // lines.
    EXPECT_EQ(editor->project().transcripts.at(added)->lines.size(), 2u);
    EXPECT_EQ(states(), std::vector<std::string>{"done"});
}

}  // namespace
}  // namespace tarvi
