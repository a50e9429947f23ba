/*
 * Drives the clip card view with synthetic mouse, help and key events and checks what reaches the
 * editor: picks, the held clip or source, and which pane is inspected. The view's tests share a
 * fixture of one source with six clips, so seven cards stand in the grid, the card for the whole
 * source first. Card frames are in content coordinates and are mapped to the viewport before an
 * event is sent. The last test needs no widget: it checks the index arithmetic of a walk over
 * stacked grids, which the arrow keys' expectations mirror.
 */
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "app/Support/EditorHarness.h"
#include "app/Window/Browser/BrowserTesting.h"
#include "app/Window/Browser/ClipCards.h"

namespace tarvi {
namespace {

using BrowserTesting::click;
using BrowserTesting::mouse;

// Member order matters: the harness owns the editor, the reference points into it, and the cards
// are built on that reference. Members are destroyed in reverse, so the cards go before their
// editor.
class ClipCardsTest : public testing::Test {
protected:
    ClipCardsTest() {
        editor.setSidebar(SidebarPick::ofSource(source().id));
        cards.resize(500, 600);
        cards.show(editor.browsed(), source());
        // The view has its own show with arguments, which hides the inherited one, so the widget's
        // show must be called by its qualified name.
        cards.QWidget::show();
    }

    const Source& source() const { return editor.project().sources[0]; }
    Uuid clip(int index) const { return editor.project().clips.at(static_cast<std::size_t>(index)).id; }
    // Mouse and help events go to the viewport, since a scroll area receives them there; key
    // events go to the view itself.
    QWidget& surface() { return *cards.viewport(); }
    // A card's centre on the viewport.
    QPointF centre(const Uuid& card) const { return cards.toViewport(cards.frameOf(card)->center()); }

    EditorHarness harness{BrowserTesting::oneSource(6)};
    Editor& editor = *harness.editor;
    ClipCards cards{editor};
};

TEST_F(ClipCardsTest, TheWholeCardLeadsAGridOfAdaptiveColumns) {
    // 480 pixels inside the margins: three columns of (480 - 2 × 8) / 3.
    const QRectF whole = *cards.frameOf(source().id);
    // Three columns put the whole card, clip 0 and clip 1 in the first row, so clip 2 starts the
    // second row and shares the whole card's left edge.
    const QRectF first = *cards.frameOf(clip(0));
    const QRectF third = *cards.frameOf(clip(2));
    EXPECT_EQ(whole.topLeft(), QPointF(10, 10));
    EXPECT_NEAR(whole.width(), 464.0 / 3, 1e-9);
    EXPECT_NEAR(first.left() - whole.right(), 8, 1e-9);
    EXPECT_NEAR(third.top() - whole.bottom(), 10, 1e-9);
    EXPECT_EQ(third.left(), whole.left());

    // Room for one column but more than its widest: it stays 220 wide, centred.
    cards.resize(320, 600);
    const double room = cards.viewport()->width() - 20;
    // The two bounds keep the room where a single column is laid out and is narrower than the
    // room. With a room of 300, for example, the card would start at 10 + 80 / 2 = 50.
    ASSERT_GT(room, 220);
    ASSERT_LT(room, 308);
    const QRectF wide = *cards.frameOf(source().id);
    EXPECT_EQ(wide.width(), 220);
    EXPECT_NEAR(wide.left(), 10 + (room - 220) / 2, 1e-9);
}

TEST_F(ClipCardsTest, ClicksPickWithTheModifiersHeldAndTheBackgroundLetsGo) {
    click(surface(), centre(clip(2)));
    EXPECT_EQ(editor.heldClip(), clip(2));
    EXPECT_EQ(editor.inspecting(), Inspecting::browser);

    // The modifiers come from the harness's interface, not from the mouse event, so they stay held
    // until they are reset below.
    harness.ui.held.command = true;
    click(surface(), centre(clip(4)));
    EXPECT_EQ(editor.pickedClips(), (std::vector<Uuid>{clip(2), clip(4)}));
    EXPECT_EQ(editor.heldClip(), clip(4));
    harness.ui.held = {};

    // Moves the inspector away first; otherwise the check that a background click brings it back
    // to the browser would pass without the click doing anything.
    editor.setInspecting(Inspecting::timeline);
    // Between two cards: the background.
    const QRectF first = *cards.frameOf(clip(0));
    // The columns are 8 apart, so 4 past the first card's right edge is the middle of the gap.
    click(surface(), cards.toViewport({first.right() + 4, first.center().y()}));
    EXPECT_EQ(editor.heldClip(), std::nullopt);
    EXPECT_TRUE(editor.pickedClips().empty());
    EXPECT_EQ(editor.inspecting(), Inspecting::browser);

    click(surface(), centre(source().id));
    EXPECT_EQ(editor.heldSource(), source().id);
}

// Unlike the gap between cards, a point below the grid's bottom margin does not count as
// background: the click there must leave clip 2 held.
TEST_F(ClipCardsTest, BelowTheGridAndItsMarginNothingTakesTheClick) {
    click(surface(), centre(clip(2)));
    click(surface(), QPointF(100, 590));
    EXPECT_EQ(editor.heldClip(), clip(2));
}

// Each case drags from the top-left margin and checks the picks twice, during the drag and after
// release. With Ctrl or Shift the caught clips follow the earlier picks without repeats: 4, 3 plus
// a box over 0 and 1 gives 4, 3, 0, 1, while 0 plus the same box gives 0, 1.
TEST_F(ClipCardsTest, TheLassoPicksLiveAndHoldsTheLastAtTheEnd) {
    struct Case {
        const char* name;
        std::vector<int> before;
        std::optional<int> held;
        UiPort::Modifiers modifiers;
        // The box's far corner: inside this card, or in the top-left margin when none.
        std::optional<int> to;
        std::vector<int> live;
        std::optional<int> heldAfter;
    };
    const Case cases[] = {
        {"plain replaces", {4}, 4, {}, 1, {0, 1}, 1},
        {"Ctrl keeps earlier picks first", {4, 3}, 3, {.command = true}, 1, {4, 3, 0, 1}, 1},
        {"Shift keeps them too", {0}, 0, {.shift = true}, 1, {0, 1}, 1},
        {"plain catching nothing lets go", {2}, 2, {}, std::nullopt, {}, std::nullopt},
        {"Ctrl catching nothing keeps all", {1, 2}, 2, {.command = true}, std::nullopt, {1, 2}, 2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The cases share one editor, so held clip and picks are both reset. The picks are set
        // last, so that the drag starts from exactly this list whatever holding a clip did to it.
        editor.hold(std::nullopt);
        if (each.held) editor.hold(clip(*each.held));
        std::vector<Uuid> before;
        for (int index : each.before) before.push_back(clip(index));
        editor.setPickedClips(before);
        harness.ui.held = each.modifiers;

        const QPointF from = cards.toViewport({2, 2});
        // The margin is 10 wide, so a box from (2, 2) to (8, 8) touches no card.
        const QPointF to = each.to ? centre(clip(*each.to)) : cards.toViewport({8, 8});
        mouse(surface(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(surface(), QEvent::MouseMove, from + QPointF(5, 0), Qt::LeftButton);
        mouse(surface(), QEvent::MouseMove, to, Qt::LeftButton);
        std::vector<Uuid> live;
        for (int index : each.live) live.push_back(clip(index));
        EXPECT_EQ(editor.pickedClips(), live);
        EXPECT_TRUE(cards.box());
        // The modifiers are let go before the button. The picks must still stand after the
        // release, so ending the lasso may not combine them anew with the keys then held.
        harness.ui.held = {};
        mouse(surface(), QEvent::MouseButtonRelease, to, Qt::NoButton);

        EXPECT_FALSE(cards.box());
        EXPECT_EQ(editor.pickedClips(), live);
        EXPECT_EQ(editor.heldClip(), each.heldAfter ? std::optional(clip(*each.heldAfter)) : std::nullopt);
        EXPECT_EQ(editor.heldSource(), std::nullopt) << "the whole card is never caught";
    }
}

// The picks are worked out from the box as it is now, not gathered along the way: clips 2 and 3
// must drop out again when the box shrinks back to the first row.
TEST_F(ClipCardsTest, TheLassoFollowsTheBoxAsItShrinks) {
    const QPointF from = cards.toViewport({2, 2});
    mouse(surface(), QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Two columns of two rows: the whole card (never caught), C01, then C03 and C04 below.
    mouse(surface(), QEvent::MouseMove, centre(clip(3)), Qt::LeftButton);
    EXPECT_EQ(editor.pickedClips(), (std::vector<Uuid>{clip(0), clip(2), clip(3)}));
    mouse(surface(), QEvent::MouseMove, centre(clip(0)), Qt::LeftButton);
    EXPECT_EQ(editor.pickedClips(), (std::vector<Uuid>{clip(0)}));
    mouse(surface(), QEvent::MouseButtonRelease, centre(clip(0)), Qt::NoButton);
    EXPECT_EQ(editor.heldClip(), clip(0));
}

TEST_F(ClipCardsTest, HelpNamesTheClipOrTheKeysOfTheWholeCard) {
    const auto helpAt = [this](const QPointF& at) {
        // Sending the help event directly avoids waiting for a hover, and the tooltip's text can
        // be read as soon as the event returns.
        QHelpEvent asked(QEvent::ToolTip, at.toPoint(), surface().mapToGlobal(at.toPoint()));
        QApplication::sendEvent(&surface(), &asked);
        return QToolTip::text();
    };
    EXPECT_EQ(helpAt(centre(clip(4))), QStringLiteral("C05"));
    EXPECT_EQ(helpAt(centre(source().id)),
              QStringLiteral("All of it, to look through: press M to mark a clip, P for a bookmark"));
}

TEST_F(ClipCardsTest, TheArrowsWalkTheCardsAsClicksDo) {
    // Three columns: the whole card and clips 0 and 1, then clips 2 to 4, then clip 5.
    ASSERT_EQ(cards.frameOf(clip(2))->left(), cards.frameOf(source().id)->left());
    // Clip i stands at position i + 1, after the whole card. Down from clip 0 goes from position 1
    // to 4, which is clip 3; Down again would need position 7, so it ends on the last row's sole
    // card, clip 5. Up from there keeps the first column and reaches clip 2.
    const struct {
        int key;
        std::optional<int> held;  // the clip held after it; none for the whole card
    } walk[] = {
        {Qt::Key_Right, std::nullopt}, {Qt::Key_Right, 0}, {Qt::Key_Down, 3}, {Qt::Key_Down, 5},
        // Down from the last row, Right from the last card and Up from the first row stay.
        {Qt::Key_Down, 5}, {Qt::Key_Right, 5}, {Qt::Key_Up, 2}, {Qt::Key_Up, std::nullopt},
        {Qt::Key_Up, std::nullopt}, {Qt::Key_Right, 0}, {Qt::Key_Left, std::nullopt}, {Qt::Key_End, 5},
        {Qt::Key_Home, std::nullopt}, {Qt::Key_PageDown, 5},
    };
    for (const auto& each : walk) {
        QTest::keyClick(&cards, static_cast<Qt::Key>(each.key));
        const std::string label = QKeySequence(each.key).toString().toStdString();
        if (each.held) {
            EXPECT_EQ(editor.heldClip(), clip(*each.held)) << label;
            EXPECT_EQ(editor.pickedClips(), std::vector{clip(*each.held)}) << label;
        } else {
            EXPECT_EQ(editor.heldClip(), std::nullopt) << label;
            EXPECT_EQ(editor.heldSource(), source().id) << label;
        }
        EXPECT_EQ(editor.inspecting(), Inspecting::browser) << label;
    }
}

TEST_F(ClipCardsTest, AWalkScrollsTheHeldCardIntoSight) {
    // At this height the three rows do not fit, so End has to scroll.
    cards.resize(500, 200);
    QTest::keyClick(&cards, Qt::Key_End);
    const QRectF last = QRectF(cards.toViewport(cards.frameOf(clip(5))->topLeft()), cards.frameOf(clip(5))->size());
    EXPECT_GT(cards.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(QRectF(cards.viewport()->rect()).contains(last));
    QTest::keyClick(&cards, Qt::Key_Home);
    // Home must go all the way to 0, not stop at the card's own top edge, which lies 10 lower.
    EXPECT_EQ(cards.verticalScrollBar()->value(), 0);
}

TEST(CardRows, AWalkStopsAtTheEdgesAndDownEndsOnAShorterRow) {
    // Seven cards in three columns: 0 1 2 / 3 4 5 / 6; then a grid of two: 7 8.
    const double width = 3 * CardGrid::minimumWidth + 2 * CardGrid::columnGap;
    const CardGrid grid(width, 7, 20);
    ASSERT_EQ(grid.columns(), 3u);
    CardRows one;
    one.add(grid, {10, 10});
    // Indices run on from grid to grid. The empty grid takes no index and no step stops at it, so
    // the last grid's cards are 7 and 8.
    CardRows two = one;
    two.add(CardGrid(width, 0, 20), {10, 400});
    two.add(CardGrid(width, 2, 20), {10, 500}, 30);
    using Step = CardRows::Step;
    const struct {
        // Held by reference, so that the failure message can tell the two layouts apart by
        // address.
        const CardRows& rows;
        // None means that no card is current: the walk then enters at the first card, or at the
        // last for Step::last. An index past the end counts as the last card, so Left from 9 in
        // seven cards gives 5.
        std::optional<std::size_t> from;
        Step step;
        std::optional<std::size_t> to;
    } cases[] = {
        {one, std::nullopt, Step::right, 0}, {one, std::nullopt, Step::up, 0}, {one, std::nullopt, Step::last, 6},
        {one, 0, Step::left, 0},             {one, 2, Step::right, 3},         {one, 4, Step::down, 6},
        {one, 5, Step::down, 6},             {one, 6, Step::down, 6},          {one, 1, Step::up, 1},
        {one, 6, Step::up, 3},               {one, 1, Step::pageDown, 4},      {one, 5, Step::pageUp, 2},
        {one, 2, Step::first, 0},            {one, 9, Step::left, 5},
        // Across grids: Down and Up keep the column the next row has, Left and Right go on.
        {two, 6, Step::down, 7},             {two, 5, Step::down, 6},          {two, 6, Step::right, 7},
        {two, 7, Step::left, 6},             {two, 8, Step::up, 6},            {two, 8, Step::down, 8},
        {two, 6, Step::pageDown, 7},         {two, 8, Step::pageUp, 6},        {two, std::nullopt, Step::last, 8},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.rows.walked(each.from, each.step, 1), each.to)
            << (&each.rows == &one ? "one grid " : "two grids ") << (each.from ? static_cast<int>(*each.from) : -1)
            << " step " << static_cast<int>(each.step);
    // The last argument is the number of rows in a page. Three rows down from card 1 would leave
    // the grid, so the walk ends on the last row; across both grids, card 0 passes 3 and 6 and
    // lands on 7.
    EXPECT_EQ(one.walked(1, Step::pageDown, 3), 6u);
    EXPECT_EQ(two.walked(0, Step::pageDown, 3), 7u);
    EXPECT_EQ(CardRows().walked(0, Step::right, 1), std::nullopt);
    // The second grid's cards stand where it was put; its first row comes into sight with its lead.
    EXPECT_EQ(two.frame(8), grid.frame(1).translated(10, 500));
    EXPECT_EQ(two.sight(8).top(), 500 - 30);
    EXPECT_EQ(two.sight(6), two.frame(6));
}

}  // namespace
}  // namespace tarvi
