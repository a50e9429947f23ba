/*
 * Works the caption inspector's controls on one stored caption line and checks both what is
 * written to the open video's look and the names of the steps recorded. Each test opens an
 * inspector on the whole line or on a piece of it, and reads the stored line back through
 * caption(). The rule behind the tests is that a piece shows its line's value where it has none of
 * its own. An inspector already open must also follow edits made straight through the editor.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FormRows.h"
#include "app/Editor/LookEditorTest.h"
#include "app/Window/Controls/DraggedNumber.h"
#include "app/Window/Inspector/CaptionInspector.h"

namespace tarvi {
namespace {

// A line split into two pieces, the line moved across to 0.2.
class CaptionInspectorTest : public LookEditorTest {
protected:
    CaptionInspectorTest() {
        // Only the first piece has a mark of its own, and the line's move sets x but not y, so
        // each test can tell a stored value from one fallen back to.
        CaptionLine caption{.line = line,
                            .pieces = std::vector<CaptionLine::Piece>{{.text = "one", .big = true}, {.text = "two"}},
                            .move = Move{.from = Placement{.x = 0.2}}};
        Look look;
        look.captions.lines.push_back(caption);
        setLook(look);
    }
    // Looks the line up afresh on each call; it needs an open video whose look holds this line.
    const CaptionLine& caption() const { return *video().look->captions.line(line); }
    static void type(SliderRow& row, const QString& text) {
        QTest::mouseClick(&row.number(), Qt::LeftButton, {}, QPoint(20, 9));
        row.number().field()->setText(text);
        QTest::keyClick(row.number().field(), Qt::Key_Return);
    }

    Uuid line = Uuid::random();
};

TEST_F(CaptionInspectorTest, APiecesMarksFallBackToItsLinesAndAreNeverStoredFalse) {
    CaptionInspector piece(editor, line, 0);
    auto* big = formControl<QCheckBox>(piece, "Big");
    EXPECT_TRUE(big->isChecked());
    big->click();
    // Unticking clears the piece's mark instead of storing false. A stored false would hide the
    // line's own mark, which the next edit turns on and the box must then show.
    EXPECT_EQ(caption().pieces->at(0).big, std::nullopt);
    EXPECT_FALSE(big->isChecked());
    editor.changeCaption(line, "Big", [](CaptionLine& caption) { caption.big = true; });
    EXPECT_TRUE(big->isChecked());
    formControl<QCheckBox>(piece, "Hidden")->click();
    formControl<QCheckBox>(piece, "Hidden")->click();
    EXPECT_EQ(caption().pieces->at(0).hidden, std::nullopt);
    // The second “Big” is the edit of the line; ticking and unticking Hidden records a step each
    // time, though nothing stays stored.
    EXPECT_EQ(steps(), (std::vector<std::string>{"Big", "Big", "Hide", "Hide"}));
}

TEST_F(CaptionInspectorTest, PlacingAPieceGivesItAMoveOfItsOwn) {
    CaptionInspector piece(editor, line, 1);
    piece.show();
    // The piece has no move yet, so Across shows the line's 0.2, and Down shows 0.3 because the
    // line sets no y.
    EXPECT_DOUBLE_EQ(formControl<SliderRow>(piece, "Across")->displayed(), 0.2);
    EXPECT_DOUBLE_EQ(formControl<SliderRow>(piece, "Down")->displayed(), 0.3);
    // Put back on a piece without its own move changes nothing.
    for (auto* button : piece.findChildren<QPushButton*>())
        if (button->text() == "Put Back in Place") button->click();
    EXPECT_TRUE(steps().empty());
    type(*formControl<SliderRow>(piece, "Down"), "0.6");
    EXPECT_EQ(caption().pieces->at(1).move, (Move{.from = Placement{.y = 0.6}}));
    EXPECT_EQ(caption().move, (Move{.from = Placement{.x = 0.2}}));
    // The piece's new move replaces the line's as a whole: it holds only y, so Across goes from
    // 0.2 to the default 0.5.
    EXPECT_DOUBLE_EQ(formControl<SliderRow>(piece, "Across")->displayed(), 0.5);
    EXPECT_EQ(steps(), std::vector<std::string>{"Place Caption"});
}

TEST_F(CaptionInspectorTest, AStalePieceReadsAndWritesTheLine) {
    // Index 5 is past the two pieces, so the box reads the line, which is not big although its
    // first piece is.
    CaptionInspector stale(editor, line, 5);
    EXPECT_FALSE(formControl<QCheckBox>(stale, "Big")->isChecked());
    formControl<QCheckBox>(stale, "Big")->click();
    EXPECT_EQ(caption().big, true);
}

TEST_F(CaptionInspectorTest, ResetTimingNeedsTimesOfTheLinesOwn) {
    CaptionInspector whole(editor, line, std::nullopt);
    QPushButton* reset = nullptr;
    for (auto* button : whole.findChildren<QPushButton*>())
        if (button->text() == "Reset Timing") reset = button;
    ASSERT_NE(reset, nullptr);
    // Being split is not enough: neither piece has a time of its own until the edit below sets
    // one.
    EXPECT_FALSE(reset->isEnabled());
    editor.changeCaption(line, "Retime", [](CaptionLine& caption) { caption.pieces->at(0).until = 0.4; });
    EXPECT_TRUE(reset->isEnabled());
    reset->click();
    EXPECT_EQ(caption().pieces->at(0).until, std::nullopt);
    // Resetting clears the times but keeps the split.
    EXPECT_EQ(caption().pieces->size(), 2u);
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_EQ(steps().back(), "Reset Caption Timing");

    // Without an open video: the fresh override's values, and nothing to reset.
    editor.setOpenVideo(std::nullopt);
    EXPECT_DOUBLE_EQ(formControl<SliderRow>(whole, "Across")->displayed(), 0.5);
    EXPECT_FALSE(formControl<QCheckBox>(whole, "Big")->isChecked());
}

}  // namespace
}  // namespace tarvi
