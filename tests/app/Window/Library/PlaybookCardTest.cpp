/*
 * Checks how a library card chooses, requests and shows its preview frames, without drawing real
 * ones. Cards are given a HeldQueue, which stores requests instead of running them, so a test
 * decides when a drawing starts, which picture comes back, and whether it comes late or out of
 * order. The fixture builds the cards on the editor of LookEditorTest and receives their picks and
 * uses in its own fields. Indexes into the queue follow the order of the requests, so one request
 * more or less in a test shifts the later indexes.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "app/Editor/LookEditorTest.h"
#include "app/Window/Library/PlaybookCard.h"
#include "app/Window/Library/PreviewQueue.h"

namespace tarvi {
namespace {

using PlaybookPreview::Item;

// A queue that keeps the drawings asked for; the test runs them by hand.
class HeldQueue final : public PreviewQueue {
public:
    std::vector<Drawing> asked;
    void ask(Drawing drawing) override { asked.push_back(std::move(drawing)); }

    // Runs a drawing's turn as the real queue would, finishing it with the picture.
    bool finish(std::size_t index, QImage picture) {
        // A turn goes in this order: wanted() may refuse it, start() gives work to wait for, and
        // done() hands over the picture. False means it was refused and nothing was started.
        Drawing& drawing = asked.at(index);
        if (!drawing.wanted()) return false;
        drawing.start().waitForFinished();
        drawing.done(std::move(picture));
        return true;
    }
};

QImage filled(QColor colour) {
    // The size of an upright picture for a card 120 points wide, at two pixels a point: 240 * 16 /
    // 9 = 426.7, rounded to 427. One solid colour lets a single pixel tell which picture a card
    // holds.
    QImage picture(240, 427, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

Book book(std::optional<std::string> kind) {
    Playbook playbook;
    playbook.id = "mine.card";
    playbook.kind = std::move(kind);
    playbook.name = "Card";
    playbook.length = 2;
    return Book{.playbook = playbook};
}

class PlaybookCardTest : public LookEditorTest {
protected:
    // The card reports back into this fixture through picked and the lambda, so it must be gone
    // before the fixture is. The tests keep theirs in locals.
    std::unique_ptr<PlaybookCard> card(Item item) {
        return std::make_unique<PlaybookCard>(editor, queue, std::move(item), "Card", "", std::nullopt,
                                              PlaybookCard::Picked::to(picked), [this] { ++used; });
    }

    HeldQueue queue;
    std::optional<Item> picked;
    int used = 0;
};

// Ten steps share the width, so at 120 points each takes 12: 59.9 / 12 = 4.99 gives step 4, and
// 120 would give 10 but is held at 9. Positions outside are pulled to the nearer edge, -5 to 0 and
// 130 to 120, and skim() gives the pulled position.
TEST_F(PlaybookCardTest, ThePointerPicksTheStepUnderIt) {
    auto shown = card(Item::book(book(std::nullopt)));
    shown->setWidth(120);
    struct Case {
        double x;
        int step;
        double skim;
    };
    for (const Case& each : {Case{0, 0, 0}, Case{59.9, 4, 59.9}, Case{120, 9, 120}, Case{-5, 0, 0}, Case{130, 9, 120}}) {
        shown->hover(each.x);
        EXPECT_EQ(shown->showing(), each.step) << each.x;
        EXPECT_DOUBLE_EQ(shown->skim().value_or(-1), each.skim) << each.x;
    }
    shown->leave();
    EXPECT_EQ(shown->skim(), std::nullopt);
    EXPECT_EQ(shown->showing(), 4);

    // With the width taken as 1, 0.5 lies halfway and gives step 5; dividing by the real width
    // would divide by zero.
    shown->setWidth(0);
    shown->hover(0.5);
    EXPECT_EQ(shown->showing(), 5) << "a box of no width counts as one point wide";
}

TEST_F(PlaybookCardTest, FramingCardsRestOnTheFirstStepOthersOnTheFifth) {
    EXPECT_EQ(card(Item::layout(Shot::Layout::split))->restingStep(), 0);
    EXPECT_EQ(card(Item::book(book("layout")))->restingStep(), 0);
    EXPECT_EQ(card(Item::book(book("generator")))->restingStep(), 4);
    EXPECT_EQ(card(Item::book(book(std::nullopt)))->restingStep(), 4);
}

// The quarter is the playhead times four, rounded down: 1.24 gives 4.96 and so 4, while 1.27 gives
// 5.08 and 1.35 gives 5.4, both 5. Two positions in one quarter therefore make equal keys and
// share their frames.
TEST_F(PlaybookCardTest, TheJobFollowsTheStoppedPlayheadByQuarterSeconds) {
    editor.playback().seek(1.24);
    const PlaybookCard::JobKey early = PlaybookCard::keyOf(editor);
    EXPECT_EQ(early.quarter, 4);
    EXPECT_EQ(early.video, editor.openVideo());
    editor.playback().seek(1.27);
    const PlaybookCard::JobKey quarter = PlaybookCard::keyOf(editor);
    EXPECT_EQ(quarter.quarter, 5);
    editor.playback().seek(1.35);
    EXPECT_EQ(PlaybookCard::keyOf(editor), quarter);
    editor.setOpenVideo(std::nullopt);
    EXPECT_EQ(PlaybookCard::keyOf(editor).video, std::nullopt);

    auto shown = card(Item::book(book(std::nullopt)));
    shown->setJobKey(early);
    shown->setShown(true);
    ASSERT_EQ(queue.asked.size(), 1u);
    ASSERT_TRUE(queue.finish(0, filled(Qt::red)));
    EXPECT_TRUE(shown->hasFrame(4));
    shown->setJobKey(early);
    EXPECT_EQ(queue.asked.size(), 1u) << "the same key keeps the frames";
    shown->setJobKey(quarter);
    EXPECT_FALSE(shown->hasFrame(4));
    EXPECT_EQ(queue.asked.size(), 2u) << "another quarter draws the resting frame again";
}

TEST_F(PlaybookCardTest, ADrawingOfAnEarlierJobIsDroppedAndAStaleOneNeverStarts) {
    auto shown = card(Item::book(book(std::nullopt)));
    shown->setShown(true);
    shown->hover(20);  // step 1, not held: drawn when its turn comes
    ASSERT_EQ(queue.asked.size(), 2u);
    ASSERT_TRUE(queue.asked[0].wanted());
    queue.asked[0].start().waitForFinished();

    // No playhead at or after zero gives quarter -1, so this key surely differs from the card's
    // present one and starts a new job.
    shown->setJobKey({.quarter = -1, .video = editor.openVideo()});
    ASSERT_EQ(queue.asked.size(), 3u);
    EXPECT_FALSE(queue.asked[1].wanted()) << "the skim of the old job is not started";
    // The new job's picture arrives first and the old one after it. Were the late red picture
    // taken, it would replace the blue one at the same step.
    ASSERT_TRUE(queue.finish(2, filled(Qt::blue)));
    queue.asked[0].done(filled(Qt::red));
    EXPECT_EQ(shown->frame(4).pixelColor(0, 0), QColor(Qt::blue));

    // Going off screen keeps the frames; it is the return that drops them.
    shown->setShown(false);
    EXPECT_TRUE(shown->hasFrame(4));
    shown->setShown(true);
    EXPECT_FALSE(shown->hasFrame(4)) << "coming on screen starts the job afresh";
}

TEST_F(PlaybookCardTest, ClicksPickAndDoubleClicksUse) {
    auto shown = card(Item::layout(Shot::Layout::face));
    shown->click();
    EXPECT_EQ(picked, Item::layout(Shot::Layout::face));
    picked.reset();
    shown->doubleClick();
    EXPECT_EQ(picked, Item::layout(Shot::Layout::face));
    EXPECT_EQ(used, 1);
    EXPECT_EQ(shown->tooltip({10, 10}, Video::Aspect::vertical), "Card") << "without words about it, its name";
}

TEST_F(PlaybookCardTest, ASkimShowsTheStepWhenDrawnElseTheRestingFrame) {
    auto shown = card(Item::book(book(std::nullopt)));
    shown->setShown(true);
    EXPECT_TRUE(shown->shownFrame().isNull());
    ASSERT_TRUE(queue.finish(0, filled(Qt::red)));
    shown->hover(100);  // step 8
    EXPECT_EQ(shown->shownFrame().pixelColor(0, 0), QColor(Qt::red));
    ASSERT_TRUE(queue.finish(1, filled(Qt::green)));
    EXPECT_EQ(shown->shownFrame().pixelColor(0, 0), QColor(Qt::green));
    shown->hover(105);
    EXPECT_EQ(queue.asked.size(), 2u) << "moving within a step draws nothing";
    shown->hover(10);
    ASSERT_EQ(queue.asked.size(), 3u);
    // The pointer is back on step 8, whose green frame is held, so the request made for step 0 has
    // nothing left to draw.
    shown->hover(100);
    EXPECT_FALSE(queue.asked[2].wanted()) << "a step held when the turn comes is not drawn again";
}

}  // namespace
}  // namespace tarvi
