/*
 * Checks how footage and generators get into a video: adding at the end, inserting at the
 * playhead, dropping, and making a new video from the selection. What is offered comes from the
 * browser's state, where a marked range goes before the picked clips. The tests then look at the
 * resulting cuts, the new pick and the names of the recorded steps, since one user action should
 * be one undo step unless the test says otherwise. Generator edits can also be a drag, which is
 * recorded when it is closed.
 */
#include <gtest/gtest.h>

#include "app/Support/EditorHarness.h"

namespace tarvi {
namespace {

// The small project's editor with its first build loaded, so the playhead can be moved.
class EditorPlacingTest : public testing::Test {
protected:
    explicit EditorPlacingTest(const Project& project = smallProject()) : h(project) { h.finishAll(); }

    EditorHarness h;
    Editor& editor = *h.editor;

    const Video& open() const { return *editor.video(); }
    const Clip& clip(std::size_t i) const { return editor.project().clips.at(i); }
    // Names of the recorded steps, oldest first.
    std::vector<std::string> stepNames() const {
        std::vector<std::string> names;
        for (const auto& step : editor.history().past()) names.push_back(step.name);
        return names;
    }
};

TEST_F(EditorPlacingTest, AMarkShorterThanATenthOffersNothingAndAddToEndRefuses) {
    editor.hold(clip(0).id);
    // A mark of 0.05 s. The clip is still held, yet the editor does not fall back to offering it
    // whole.
    editor.setRange(TimeRange{2.0, 2.05});
    EXPECT_EQ(editor.offered(), std::nullopt);
    editor.addToEnd();
    EXPECT_EQ(editor.toast(), "Pick a clip in the browser first");
    EXPECT_EQ(h.ui.beeps, 1);
    EXPECT_TRUE(editor.history().past().empty());
}

TEST_F(EditorPlacingTest, AMarkOverrulesThePickedClips) {
    editor.setPickedClips({clip(0).id, clip(1).id, clip(2).id});
    // The held clip decides which source the mark belongs to.
    editor.setHeldClip(clip(1).id);
    editor.setRange(TimeRange{11.0, 13.5});
    // One cut from 11.0 to 13.5, though three clips are picked.
    const std::vector<Cut> cuts = editor.offeredCuts();
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].source, clip(1).source);
    EXPECT_EQ(cuts[0].start, 11.0);
    EXPECT_EQ(cuts[0].end, 13.5);
}

TEST_F(EditorPlacingTest, InsertAtPlayheadPlacesThePickedClipsInOrderFromThePlayhead) {
    const std::vector<Cut> before = open().cuts;
    editor.playback().seek(6.0);  // 2 s into the second cut, which runs 5 … 9 of its source
    // Deliberately not in project order, to show that the picking order decides.
    editor.setPickedClips({clip(2).id, clip(0).id, clip(1).id});
    editor.insertAtPlayhead();

    const std::vector<Cut>& cuts = open().cuts;
    // Three cuts, one of them split in two, plus three placed clips make seven.
    ASSERT_EQ(cuts.size(), 7u);
    EXPECT_EQ(cuts[1].id, before[1].id);
    EXPECT_EQ(cuts[1].end, 7.0);
    const std::vector<std::pair<Uuid, double>> placed{{clip(2).source, clip(2).start},
                                                      {clip(0).source, clip(0).start},
                                                      {clip(1).source, clip(1).start}};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(cuts[2 + i].source, placed[i].first) << i;
        EXPECT_EQ(cuts[2 + i].start, placed[i].second) << i;
    }
    EXPECT_EQ(cuts[5].start, 7.0);  // the second half of the split cut
    // The pick is the last clip placed, not the right half of the split cut behind it.
    EXPECT_EQ(editor.picked(), Pick::cut(cuts[4].id));
    EXPECT_EQ(stepNames(), std::vector<std::string>{"Add Clips"});
    EXPECT_EQ(editor.toast(), std::nullopt);
}

TEST_F(EditorPlacingTest, PlacingClearsTheMarkAndPicksThePlacedCut) {
    editor.hold(clip(0).id);
    editor.setRange(TimeRange{1.0, 3.0});
    editor.addToEnd();
    // The mark is used up, so a second add would not repeat it by accident.
    EXPECT_EQ(editor.range(), std::nullopt);
    EXPECT_EQ(editor.picked(), Pick::cut(open().cuts.back().id));
    EXPECT_EQ(open().cuts.back().start, 1.0);
    EXPECT_EQ(editor.toast(), "Added to the end of Video 1");
    EXPECT_EQ(stepNames(), std::vector<std::string>{"Add Clip"});
}

TEST_F(EditorPlacingTest, DropPlacesOnlyWholeSpansAtTheClampedIndex) {
    const Uuid source = editor.project().sources[0].id;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One reversed, one with a start that is not a number, one starting before 0, and one whole
    // span. Only the last is placed, and index 99 comes down to the end of the list.
    std::vector<Cut> dropped{Cut{.source = source, .start = 3, .end = 2}, Cut{.source = source, .start = nan, .end = 1},
                             Cut{.source = source, .start = -1, .end = 1}, Cut{.source = source, .start = 1, .end = 2}};
    editor.drop(dropped, 99);
    ASSERT_EQ(open().cuts.size(), 4u);
    // A dropped cut keeps the id it came with.
    EXPECT_EQ(open().cuts.back().id, dropped[3].id);

    // With no whole span among them, neither the cuts nor the history change.
    editor.drop({dropped[0], dropped[1]}, 0);
    EXPECT_EQ(open().cuts.size(), 4u);
    EXPECT_EQ(stepNames(), std::vector<std::string>{"Add Clip"});
}

// Starts with no video at all, so open() may only be called once a test has made one.
class EditorPlacingWithoutVideosTest : public EditorPlacingTest {
protected:
    // Static, because it runs to build the base class's argument, before this object's members
    // exist.
    static Project withoutVideos() {
        Project project = smallProject();
        project.videos.clear();
        return project;
    }
    EditorPlacingWithoutVideosTest() : EditorPlacingTest(withoutVideos()) {}
};

TEST_F(EditorPlacingWithoutVideosTest, AddToEndMakesAVideoOfTheRememberedAspectUndoneInOneStep) {
    h.preferences.set("lastAspect", "2:3");  // no aspect's text
    editor.hold(clip(0).id);
    editor.addToEnd();

    ASSERT_EQ(editor.project().videos.size(), 1u);
    EXPECT_EQ(open().title, "Untitled Video");
    // The stored text matches no aspect, so the new video falls back to vertical.
    EXPECT_EQ(open().aspect, Video::Aspect::vertical);
    EXPECT_EQ(open().cuts.size(), 1u);
    EXPECT_EQ(editor.toast(), "Added to the end of Untitled Video");
    EXPECT_EQ(stepNames(), std::vector<std::string>{"Add Clip"});
    // The new video and its first cut were recorded together, so one undo removes both and leaves
    // no video open.
    editor.undo();
    EXPECT_TRUE(editor.project().videos.empty());
    EXPECT_EQ(editor.openVideo(), std::nullopt);
}

TEST_F(EditorPlacingWithoutVideosTest, NewVideoFromSelectionIsNamedAfterTheHeldClipInTwoSteps) {
    editor.setSidebar(SidebarPick::of(SidebarPick::Kind::clips));
    h.preferences.set("lastAspect", "16:9");
    editor.hold(clip(1).id);
    editor.newVideoFromSelection();

    EXPECT_EQ(open().title, editor.title(clip(1)));
    EXPECT_EQ(open().aspect, Video::Aspect::horizontal);
    EXPECT_EQ(editor.sidebar(), SidebarPick::of(SidebarPick::Kind::videos));
    EXPECT_EQ(stepNames(), (std::vector<std::string>{"New Video", "Add Clip"}));
    // Here the video and the clip are separate steps: the first undo leaves the empty video open,
    // the second removes it.
    editor.undo();
    EXPECT_TRUE(open().cuts.empty());
    editor.undo();
    EXPECT_TRUE(editor.project().videos.empty());
}

TEST_F(EditorPlacingWithoutVideosTest, NewVideoRemembersItsAspect) {
    editor.newVideo(Video::Aspect::square, "Teaser");
    EXPECT_EQ(h.preferences.string("lastAspect"), "1:1");
    EXPECT_EQ(editor.lastAspect(), Video::Aspect::square);
    EXPECT_EQ(open().title, "Teaser");
    EXPECT_EQ(open().number, 3);  // after the last video number the project handed out
}

TEST_F(EditorPlacingTest, AGeneratorCutLastsThePlaybooksLengthAtLeastAFifth) {
    // Without a length the cut gets 3 s, a length of 0.1 is raised to 0.2, and 5.5 is taken as it
    // is.
    const struct {
        std::optional<double> length;
        double expected;
    } cases[] = {{std::nullopt, 3.0}, {0.1, 0.2}, {5.5, 5.5}};
    for (const auto& each : cases) {
        Book book;
        book.playbook.id = "title-card";
        book.playbook.name = "Title Card";
        book.playbook.kind = "generator";
        book.playbook.length = each.length;
        // addGenerator() is a coroutine, so the test waits for it to finish before reading the
        // cut. Index 0 puts each new cut in front of the one from the round before.
        QCoro::waitFor(editor.addGenerator(book, 0));
        const Cut& made = open().cuts.front();
        ASSERT_TRUE(made.generator);
        EXPECT_EQ(made.generator->playbook, "title-card");
        EXPECT_EQ(made.generator->version, 1);
        EXPECT_DOUBLE_EQ(made.length(), each.expected);
        EXPECT_EQ(editor.history().past().back().name, "Add Title Card");
    }
}

TEST_F(EditorPlacingTest, AGeneratorDragIsOneStepWhenClosed) {
    Book book;
    book.playbook.id = "title-card";
    book.playbook.name = "Title Card";
    QCoro::waitFor(editor.addGenerator(book, 0));
    const Uuid cut = open().cuts.front().id;
    const std::size_t steps = editor.history().past().size();

    // Each call changes the cut at once but joins the same open drag, so the number of steps stays
    // put until closeDrag().
    for (const char* text : {"a", "ab", "abc"})
        editor.dragGenerator(cut, [text](Generator& generator) { generator.values = {{{"text", text}}}; });
    EXPECT_EQ(editor.history().past().size(), steps);
    EXPECT_EQ(editor.unfinished(), "Drag");
    editor.closeDrag();
    EXPECT_EQ(editor.history().past().size(), steps + 1);
    EXPECT_EQ(open().cuts.front().generator->values->at("text"), "abc");

    // Unlike a drag, this is recorded straight away under its own name.
    editor.changeGenerator(cut, "Change Text", [](Generator& generator) { generator.values.reset(); });
    EXPECT_EQ(editor.history().past().back().name, "Change Text");
    editor.changeGenerator(open().cuts[1].id, "Nothing", [](Generator& generator) { generator.values.reset(); });
    EXPECT_EQ(editor.history().past().back().name, "Change Text");  // a footage cut has no generator
}

}  // namespace
}  // namespace tarvi
