/*
 * Drives the editor's mark commands through a harness and checks what each leaves in the project,
 * the undo history, the toast and the beep count. A test first holds a source or clip at a time,
 * optionally sets a range, then issues the command. The history's step names show which calls
 * changed something, since a refused call adds no step.
 */
#include <gtest/gtest.h>

#include "app/Support/EditorHarness.h"

namespace tarvi {
namespace {

// One 3000 s source without clips.
Project longSource() {
    Project project;
    project.sources = {Source{.path = "/nowhere/long.mov", .length = 3000}};
    return project;
}

class MarkCommandsTest : public testing::Test {
protected:
    // Declaration order matters: `editor` refers into `h`, and `source` is read through `editor`,
    // so each must be initialised after the one above it.
    EditorHarness h{longSource()};
    Editor& editor = *h.editor;
    Uuid source = editor.project().sources[0].id;

    // The fake players load a file that is not there.
    void SetUp() override { editor.setMissing({}); }

    std::vector<std::string> steps() const {
        std::vector<std::string> names;
        for (const auto& step : editor.history().past()) names.push_back(step.name);
        return names;
    }
    const std::vector<Note>& notes() const { return editor.project().transcripts.at(source)->notes; }
};

TEST_F(MarkCommandsTest, MarksNeedASourceInTheViewer) {
    editor.dropClipMark();
    EXPECT_EQ(editor.toast(), "Look through a source in the source viewer first");
    editor.setToast(std::nullopt);
    editor.dropBookmark();
    EXPECT_EQ(editor.toast(), "Look through a source in the source viewer first");
    EXPECT_EQ(h.ui.beeps, 2);
    editor.addNote("quiet");
    EXPECT_TRUE(steps().empty());
}

TEST_F(MarkCommandsTest, AClipMarkOnAWholeSourceMakesAClipAroundThePlayhead) {
    struct Case {
        double at;
        double start;
        double end;
    };
    // A mark reaches 150 s back and 60 s ahead, cut to the source: 400 gives 250 to 460, 100 would
    // start at -50 and starts at 0, 2990 would end at 3050 and ends at 3000.
    for (const Case& each : {Case{400, 250, 460}, Case{100, 0, 160}, Case{2990, 2840, 3000}}) {
        editor.holdSource(source, each.at);
        editor.dropClipMark();
        // The newest clip is last even when it starts earlier than the one before, as the second
        // case does.
        const Clip& made = editor.project().clips.back();
        EXPECT_DOUBLE_EQ(made.start, each.start);
        EXPECT_DOUBLE_EQ(made.end, each.end);
        EXPECT_EQ(editor.toast(), QString::fromStdString("Marked " + made.tag()));
        EXPECT_EQ(editor.heldSource(), source);
    }
    EXPECT_EQ(steps(), (std::vector<std::string>{"Add Clip Mark", "Add Clip Mark", "Add Clip Mark"}));
    EXPECT_EQ(h.ui.beeps, 0);
}

TEST_F(MarkCommandsTest, AClipMarkInAHeldClipWidensItAndHoldsIt) {
    editor.holdSource(source, 400);
    editor.dropClipMark();
    const Uuid made = editor.project().clips.at(0).id;
    editor.hold(made, 450);
    // Cleared so that the check at the end sees only what the second mark does.
    editor.setToast(std::nullopt);
    editor.dropClipMark();
    ASSERT_EQ(editor.project().clips.size(), 1u);
    // 450 + 60. The 150 s back would reach 300, already inside the clip that starts at 250.
    EXPECT_DOUBLE_EQ(editor.project().clips[0].end, 510);
    EXPECT_EQ(editor.heldClip(), made);
    EXPECT_DOUBLE_EQ(editor.source().time(), 450);
    EXPECT_EQ(editor.toast(), std::nullopt);
}

TEST_F(MarkCommandsTest, BookmarksTakeTheSpanOrThePlayheadAndNeverReuseNumbers) {
    editor.holdSource(source, 40);
    editor.setRange(TimeRange{12, 20});
    editor.dropBookmark();
    const Bookmark& spanned = editor.project().bookmarks.at(0);
    EXPECT_DOUBLE_EQ(spanned.at, 12);
    EXPECT_EQ(spanned.end, 20);
    EXPECT_EQ(editor.range(), (TimeRange{12, 20}));
    editor.setRange(std::nullopt);
    editor.dropBookmark();
    EXPECT_DOUBLE_EQ(editor.project().bookmarks.at(1).at, 40);
    EXPECT_EQ(editor.project().bookmarks.at(1).end, std::nullopt);
    editor.dropBookmark();
    EXPECT_EQ(editor.toast(), "Bookmarked B3");

    editor.removeBookmark(editor.project().bookmarks.at(2).id);
    // An unknown id removes nothing and adds no step: the history below has a single "Remove
    // Bookmark".
    editor.removeBookmark(Uuid::random());
    editor.dropBookmark();
    // Two bookmarks are left after B3 is removed, yet the next number is 4, so it follows neither
    // the count nor the highest one present.
    EXPECT_EQ(editor.toast(), "Bookmarked B4");
    EXPECT_EQ(steps(), (std::vector<std::string>{"Add Bookmark", "Add Bookmark", "Add Bookmark", "Remove Bookmark",
                                                 "Add Bookmark"}));
}

TEST_F(MarkCommandsTest, NotesKeepTheirTextAndOrder) {
    editor.holdSource(source, 0);
    editor.addNote("nothing marked");
    editor.setRange(TimeRange{5, 9});
    // A range is set now, so it is the blank text alone that keeps this note out.
    editor.addNote(" \t ");
    EXPECT_TRUE(steps().empty());

    editor.addNote("  first  ");
    editor.addNote("second");
    editor.setRange(TimeRange{1, 2});
    editor.addNote("earlier");
    ASSERT_EQ(notes().size(), 3u);
    // Notes are sorted by start, 1 before 5; the two that share the range from 5 to 9 stay in the
    // order they were added.
    EXPECT_EQ(notes()[0].text, "earlier");
    EXPECT_EQ(notes()[1].text, "  first  ");
    EXPECT_EQ(notes()[2].text, "second");
    EXPECT_DOUBLE_EQ(notes()[2].end, 9);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Add Note", "Add Note", "Add Note"}));
}

}  // namespace
}  // namespace tarvi
