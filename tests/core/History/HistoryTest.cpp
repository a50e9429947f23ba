/*
 * Checks how a History turns project changes into named steps, takes them back, replays them and
 * limits how many it keeps. A step holds the changed parts twice, as JSON bytes from before and
 * after the change; undo applies the first side and moves the step to the future list, redo
 * applies the second and moves it back. The history holds no project, so the caller carries the
 * current one and passes it to each call. Recording is what enforces the limits, a step count and
 * a byte budget; building a History from stored lists does not.
 */
#include <gtest/gtest.h>

#include "core/History/History.h"

namespace tarvi {
namespace {

// Keeps the order in which PartData iterates, so comparing with a list also catches an extra part.
std::vector<std::string> namesOf(const PartData& parts) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : parts) names.push_back(name);
    return names;
}

// Records a step named name that sets lastClip of the project to number.
void recordNumber(History& history, Project& project, std::int64_t number, const std::string& name) {
    // The change goes into a copy because record needs both states at once. The project moves on
    // only after the call, since record does not update it.
    Project next = project;
    next.lastClip = number;
    history.record(name, project, next);
    project = next;
}

TEST(History, StartsEmpty) {
    History history;
    Project project;
    EXPECT_EQ(history.undoName(), std::nullopt);
    EXPECT_EQ(history.redoName(), std::nullopt);
    // With nothing to take back, undo answers nullopt and leaves the project alone, so callers
    // need not check undoName first.
    EXPECT_EQ(history.undo(project), std::nullopt);
    EXPECT_EQ(history.redo(project), std::nullopt);
    EXPECT_EQ(project, Project());
}

TEST(History, ACounterChangeIsAStepOfCountersAlone) {
    History history;
    Project project;
    recordNumber(history, project, 5, "New Clip");
    ASSERT_EQ(history.past().size(), 1u);
    const auto& step = history.past()[0];
    EXPECT_EQ(step.name, "New Clip");
    // A step stores just the parts that differ, so the clips and sources of the project take no
    // room here.
    EXPECT_EQ(namesOf(*step.before), std::vector<std::string>{"counters"});
    EXPECT_EQ(textOf(step.before->at("counters")), "[0,0,0]");
    // The three counters travel together as one part in the order clip, bookmark, video, so a
    // lastClip of 5 gives [5,0,0].
    EXPECT_EQ(textOf(step.after->at("counters")), "[5,0,0]");
}

TEST(History, UndoThenRedoGivesTheSameNameAndProject) {
    History history;
    Project project;
    project.clips.push_back(Clip{.number = 1, .start = 0, .end = 4});
    const Project original = project;
    Project split = project;
    // Shortening one clip and adding another both fall in the clips part, so one step covers the
    // whole split.
    split.clips[0].end = 2;
    split.clips.push_back(Clip{.number = 2, .start = 2, .end = 4});
    history.record("Split", project, split);
    project = split;

    EXPECT_EQ(history.undo(project), "Split");
    EXPECT_EQ(project, original);
    // The only step has moved to the future list, so its name is now offered for redo and no
    // longer for undo.
    EXPECT_EQ(history.undoName(), std::nullopt);
    EXPECT_EQ(history.redoName(), "Split");
    EXPECT_EQ(history.redo(project), "Split");
    EXPECT_EQ(project, split);
    EXPECT_EQ(history.undoName(), "Split");
}

TEST(History, UndoLeavesPartsTheStepDidNotTouch) {
    History history;
    Project project;
    recordNumber(history, project, 1, "New Clip");
    project.language = "fi";  // a change made without a step
    // Undo writes back the counters alone. If it restored a whole saved project, the language set
    // in between would be lost.
    history.undo(project);
    EXPECT_EQ(project.lastClip, 0);
    EXPECT_EQ(project.language, "fi");
}

TEST(History, ANoOpRecordKeepsTheRedoListAndARealOneClearsIt) {
    History history;
    Project project;
    recordNumber(history, project, 1, "One");
    recordNumber(history, project, 2, "Two");
    history.undo(project);
    // A full copy, so the comparison below covers both lists and not just their lengths.
    const History afterUndo = history;

    // Equal projects have no changed part, so no step is added and "Two" can still be redone.
    history.record("Nothing", project, project);
    EXPECT_EQ(history, afterUndo);

    // The project stands at 1 after the undo, so this is a real change from 1 to 3. It drops "Two"
    // from the future, which leaves "One" and "Three" in the past.
    recordNumber(history, project, 3, "Three");
    EXPECT_TRUE(history.future().empty());
    EXPECT_EQ(history.undoName(), "Three");
    EXPECT_EQ(history.past().size(), 2u);
}

TEST(History, KeepsTheNewestHundredSteps) {
    History history;
    Project project;
    // One hundred steps fill the list exactly, so nothing is dropped yet. Numbers start at 1
    // because setting lastClip to 0 on a new project would change nothing and record no step.
    for (int i = 1; i <= 100; ++i) recordNumber(history, project, i, "Step " + std::to_string(i));
    EXPECT_EQ(history.past().size(), History::most);
    // The 101st step pushes out the oldest, which makes "Step 2" the front.
    recordNumber(history, project, 101, "Step 101");
    EXPECT_EQ(history.past().size(), History::most);
    EXPECT_EQ(history.past().front().name, "Step 2");
    EXPECT_EQ(history.undoName(), "Step 101");
}

TEST(History, AStoredPastLongerThanTheCapIsCutAtTheNextRecord) {
    std::vector<History::Step> stored;
    for (int i = 0; i < 150; ++i)
        stored.push_back(History::Step{.name = std::to_string(i), .before = PartData{{"language", bytesOf("null")}},
                                       .after = PartData{{"language", bytesOf("\"fi\"")}}});
    // The constructor takes the lists as given, so a past longer than the cap survives loading.
    History history(stored, {});
    EXPECT_EQ(history.past().size(), 150u);
    Project project;
    recordNumber(history, project, 1, "New");
    EXPECT_EQ(history.past().size(), History::most);
    // 150 stored steps and the new one make 151. Cutting to 100 drops the 51 oldest, "0" to "50".
    EXPECT_EQ(history.past().front().name, "51");
    EXPECT_EQ(history.past().back().name, "New");
}

// Records a step that sets the project's language to `size` letters, so that steps of one size
// take the same room in "undo.json".
void recordLanguage(History& history, Project& project, std::size_t size, char letter, const std::string& name) {
    // The letter must differ from the text already there, or the projects would be equal and no
    // step would be recorded.
    Project next = project;
    next.language = std::string(size, letter);
    history.record(name, project, next);
    project = next;
}

TEST(History, KeepsTheNewestStepsWithinItsByteBudgetAndAlwaysTheNewest) {
    // Every step of 1,000 letters takes the same room; the budget holds three of them.
    History probe;
    Project probed;
    recordLanguage(probe, probed, 1000, 'a', "Step 0");
    // The first record starts from an absent language, so its before side is just null. This
    // second one has 1,000 letters on both sides, like the steps measured against the budget
    // below, and a name of the same length.
    recordLanguage(probe, probed, 1000, 'b', "Step 0");
    const std::size_t step = History::storedSize(probe.past().back());
    // Base64 turns 3 bytes into 4, so two sides of 1,000 letters take more than 2,666 bytes. The
    // size must count the encoded text, not the raw bytes.
    EXPECT_GT(step, 2 * 1000 * 4 / 3);

    // Room for three and a half steps: three fit, a fourth does not, and the result does not hang
    // on an exact fit.
    History history(3 * step + step / 2);
    Project project;
    // Without a starting text of 1,000 letters, the first step would have a short before side and
    // be smaller than the measured one.
    project.language = std::string(1000, 'z');
    for (int i = 1; i <= 5; ++i)
        recordLanguage(history, project, 1000, static_cast<char>('a' + i), "Step " + std::to_string(i));
    ASSERT_EQ(history.past().size(), 3u);
    EXPECT_EQ(history.past().front().name, "Step 3");
    EXPECT_EQ(history.undoName(), "Step 5");

    // A step larger than the whole budget is still kept, alone.
    recordLanguage(history, project, 8000, 'x', "Large");
    // This step holds 9,000 letters over its two sides, where the budget has room for about 7,000.
    // The older steps go, but the newest is exempt, so the latest change can be undone.
    ASSERT_EQ(history.past().size(), 1u);
    EXPECT_EQ(history.undoName(), "Large");
    EXPECT_TRUE(history.undo(project));
    // The before side is the language left by "Step 5", whose letter is 'a' + 5, or 'f'.
    EXPECT_EQ(project.language, std::string(1000, 'f'));
}

TEST(History, AStoredPastOverTheBudgetIsKeptUntilTheNextRecord) {
    const History::Step large{.name = "Stored", .before = PartData{{"language", bytesOf("null")}},
                              .after = PartData{{"language", bytesOf('"' + std::string(3000, 'a') + '"')}}};
    // Room for two large steps. With the small "New" step added, one large step still fits beside
    // it but two do not, so two steps remain.
    const std::size_t budget = 2 * History::storedSize(large);
    History history(std::vector(5, large), {}, budget);
    EXPECT_EQ(history.past().size(), 5u);
    Project project;
    recordNumber(history, project, 1, "New");
    ASSERT_EQ(history.past().size(), 2u);
    EXPECT_EQ(history.past().front().name, "Stored");
    EXPECT_EQ(history.undoName(), "New");
}

TEST(History, RedoIsNotCapped) {
    std::vector<History::Step> future(5, History::Step{.name = "Later", .before = PartData{{"language", bytesOf("null")}},
                                                       .after = PartData{{"language", bytesOf("null")}}});
    // The past starts full, so each redo takes it beyond the cap.
    std::vector<History::Step> past(History::most, future[0]);
    History history(past, future);
    Project project;
    // The steps go from null to null and change nothing in the project, yet each redo still moves
    // one step, until redo answers nullopt. Cutting here would throw away undo steps although
    // nothing new was recorded.
    while (history.redo(project)) {
    }
    EXPECT_EQ(history.past().size(), History::most + 5);
}

TEST(History, CaptionStyleFromAbsentIsUndoneToAbsent) {
    History history;
    Project project;
    Project styled = project;
    styled.captionStyle = CaptionStyle::bold();
    history.record("Caption Style", project, styled);
    // An absent value is stored as null, not left out, because a part missing from a step means
    // that the step did not touch it.
    EXPECT_EQ(textOf(history.past()[0].before->at("captionStyle")), "null");
    history.undo(styled);
    EXPECT_EQ(styled.captionStyle, std::nullopt);
}

TEST(History, AFirstTranscriptIsRemovedByUndoAndBackByRedo) {
    History history;
    Project project;
    project.sources.push_back(Source{.path = "/a.mov"});
    const auto id = project.sources[0].id;
    Project transcribed = project;
    transcribed.transcripts[id] = Transcript{.lines = {Line{.start = 0, .end = 1, .text = "hi"}}};
    history.record("Transcribe", project, transcribed);
    // Each source's transcript is a part of its own, so the step does not carry the transcripts of
    // other sources.
    const std::string part = "transcript/" + id.text();
    EXPECT_EQ(namesOf(*history.past()[0].before), std::vector<std::string>{part});
    EXPECT_EQ(textOf(history.past()[0].before->at(part)), "null");

    Project current = transcribed;
    history.undo(current);
    // Null on the before side removes the entry itself; an empty transcript left behind would
    // still count as one.
    EXPECT_FALSE(current.transcripts.contains(id));
    history.redo(current);
    EXPECT_EQ(current, transcribed);
}

}  // namespace
}  // namespace tarvi
