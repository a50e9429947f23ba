/*
 * Checks changes to single captions, which are kept in the video's look as overrides found by the
 * line's id. An override that no longer holds anything is removed, so the tests look for its
 * absence as much as for its contents. Named changes add a step at once, while retiming and
 * framing work inside a drag that stays open until it is closed. Values that make no sense are
 * ignored without ending the drag.
 */
#include <limits>

#include "app/Editor/LookEditorTest.h"

namespace tarvi {
namespace {

using Piece = CaptionLine::Piece;

class EditorCaptionsTest : public LookEditorTest {
protected:
    const Uuid line = Uuid::random();
    // Null when the line has no override. The pointer leads into the look, so ask again after each
    // change instead of keeping it.
    const CaptionLine* override() const { return look().captions.line(line); }
};

TEST_F(EditorCaptionsTest, ANamedChangeAddsNoEmptyOverride) {
    setLook(Look());
    // A change that does nothing leaves neither an override nor a step.
    editor.changeCaption(line, "Big", [](CaptionLine&) {});
    EXPECT_TRUE(look().captions.lines.empty());
    EXPECT_TRUE(steps().empty());
    editor.changeCaption(line, "Big", [](CaptionLine& caption) { caption.big = true; });
    // Unsetting the only field removes the override, yet it counts as a step because there was
    // something to change.
    editor.changeCaption(line, "Not Big", [](CaptionLine& caption) { caption.big.reset(); });
    EXPECT_TRUE(look().captions.lines.empty());
    EXPECT_EQ(steps(), (std::vector<std::string>{"Big", "Not Big"}));
}

TEST_F(EditorCaptionsTest, BreakingAndJoining) {
    // Pieces are trimmed and blank ones dropped. The second call is left with one piece, and a
    // caption in one piece is a joined one, hence the other step name.
    editor.breakCaption(line, {"a", " b "});
    EXPECT_EQ(override()->pieces, (std::vector{Piece{.text = "a"}, Piece{.text = "b"}}));
    editor.breakCaption(line, {"  ", "all of it"});
    EXPECT_EQ(override(), nullptr) << "a join that leaves the override empty removes it";
    EXPECT_EQ(steps(), (std::vector<std::string>{"Break Caption", "Join Caption"}));
}

TEST_F(EditorCaptionsTest, AJoinUnsetsOnlyThePieces) {
    const std::vector pieces{Piece{.text = "a", .until = 0.4, .big = true}, Piece{.text = "b"}};
    const Move lower{.from = Placement{.y = 0.8}, .enter = "fade"};
    struct Case {
        CaptionLine before;
        std::optional<CaptionLine> after;  // nothing: the override is removed
    };
    const Case cases[] = {
        // The line's own marks and times stay; an override of nothing else goes.
        {{.line = line, .pieces = pieces, .big = true, .hidden = true, .stress = std::vector<std::int64_t>{0, 2},
          .move = lower, .start = 1, .end = 3},
         CaptionLine{.line = line, .big = true, .hidden = true, .stress = std::vector<std::int64_t>{0, 2}, .move = lower,
                     .start = 1, .end = 3}},
        {{.line = line, .pieces = pieces}, std::nullopt},
    };
    for (const Case& c : cases) {
        setLook(Look{.captions = {.lines = {c.before}}});
        editor.breakCaption(line, {"all of it"});
        // Turns the pointer into an optional, so that a removed override and a kept one are
        // compared by value in the same way.
        EXPECT_EQ(override() ? std::optional(*override()) : std::nullopt, c.after);
        EXPECT_EQ(steps().back(), "Join Caption");
    }
}

TEST_F(EditorCaptionsTest, ResettingTimingRemovesAnOverrideOfOnlyTimes) {
    setLook(Look{.captions = {.lines = {CaptionLine{.line = line, .start = 1, .end = 2}}}});
    editor.resetCaptionTiming(line);
    EXPECT_EQ(override(), nullptr);
    EXPECT_EQ(steps(), std::vector<std::string>{"Reset Caption Timing"});
}

TEST_F(EditorCaptionsTest, RetimingIsLiveAndDrawnAtOnce) {
    const int redraws = h.videoPlayer().redraws;
    editor.beginDrag("Retime Caption");
    // 0.05 s is too short and refused, while the 0.1 s below is accepted.
    editor.retimeCaption(line, 10, 10.05);
    EXPECT_EQ(override(), nullptr) << "too short";
    editor.retimeCaption(line, 0, 0.1);
    EXPECT_EQ(override()->start, 0);
    EXPECT_EQ(override()->end, 0.1);
    const std::vector<std::string> three{"a", "b", "c"};
    // Three refusals in a row: ends that run backwards, one end for three pieces where two are
    // needed, and an end at 0.98, too near 1.
    editor.retimePieces(line, three, {0.5, 0.4});
    editor.retimePieces(line, three, {0.5});
    editor.retimePieces(line, {"a", "b"}, {0.98});
    EXPECT_EQ(override()->pieces, std::nullopt);
    editor.retimePieces(line, {"a", "b"}, {0.3});
    EXPECT_EQ(override()->pieces, (std::vector{Piece{.text = "a", .until = 0.3}, Piece{.text = "b"}}));
    // Only the two accepted changes were drawn; the refused ones cost no redraw.
    EXPECT_EQ(h.videoPlayer().redraws, redraws + 2);
    EXPECT_TRUE(steps().empty());
    editor.closeDrag();
    EXPECT_EQ(steps(), std::vector<std::string>{"Retime Caption"});
}

TEST_F(EditorCaptionsTest, FramingDragsStartFromTheDefaultFraming) {
    const int saves = h.saves;
    const int redraws = h.videoPlayer().redraws;
    editor.dragFraming(source(1), [](Framing& framing) { framing.eyes = Spot{0.4, 0.3}; });
    // The NaN width is dropped and the eyes set just before stay. The source had no framing, so
    // all other fields are those of a default Framing.
    editor.dragFraming(source(1), [](Framing& framing) { framing.face.w = std::numeric_limits<double>::quiet_NaN(); });
    Framing expected;
    expected.eyes = Spot{0.4, 0.3};
    EXPECT_EQ(editor.project().sources[1].framing, expected);
    EXPECT_EQ(h.saves, saves);
    EXPECT_EQ(h.videoPlayer().redraws, redraws);
    // No drag was begun by name, so the one opened by the change itself is called "Drag". It is
    // still open, and nothing has been saved.
    EXPECT_EQ(editor.unfinished(), "Drag");
}

}  // namespace
}  // namespace tarvi
