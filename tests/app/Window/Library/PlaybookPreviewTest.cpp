/*
 * Checks the previews behind the cards: how long an item lasts and when it has settled, how items
 * are named and compared, and which scene and picture are made from them. An Item is either a
 * built-in framing or a book; scene() places it into a copy of the open video at the playhead plus
 * an offset, and render() turns that scene into an image. The item tests need no editor, while the
 * others set up the video, look and playhead through LookEditorTest before asking for a scene.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "app/Editor/LookEditorTest.h"
#include "app/Window/Library/PlaybookPreview.h"

namespace tarvi {
namespace {

using PlaybookPreview::Item;

Book book(std::optional<std::string> kind, std::optional<double> length, std::optional<double> enter = std::nullopt) {
    Playbook playbook;
    playbook.id = "mine.card";
    playbook.kind = std::move(kind);
    playbook.name = "Card";
    playbook.version = 2;
    playbook.length = length;
    // Without an enter time the playbook gets no timing at all, which lets the cases below reach
    // the default.
    if (enter) playbook.timing = Playbook::Timing{.enter = enter};
    return Book{.playbook = playbook};
}

TEST(PlaybookPreviewItemTest, TimingOfEachKindOfItem) {
    struct Case {
        Item item;
        double length;
        double settled;
    };
    // Framings are shown for 3 seconds whatever length they state; other books keep their own,
    // with 3 when none is given and at least 0.2, so 0.05 becomes 0.2. A layout book settles after
    // its enter time, 0.3 by default, but no later than half its stated length: 0.6 with an enter
    // of 0.5 gives 0.3, and 0.4 gives 0.2. Everything else settles at 0.
    const Case cases[] = {
        {Item::layout(Shot::Layout::face), 3, 0},
        {Item::book(book("layout", 10)), 3, 0.3},
        {Item::book(book("layout", 0.6, 0.5)), 3, 0.3},
        {Item::book(book("layout", 0.4)), 3, 0.2},
        {Item::book(book("layout", std::nullopt)), 3, 0.3},
        {Item::book(book(std::nullopt, std::nullopt)), 3, 0},
        {Item::book(book(std::nullopt, 0.05, 1)), 0.2, 0},
        {Item::book(book("generator", 7.5, 1)), 7.5, 0},
        // Only the exact kind "layout" frames.
        {Item::book(book("Layout", 10)), 10, 0},
    };
    for (const Case& each : cases) {
        EXPECT_DOUBLE_EQ(each.item.length(), each.length) << each.item.dragged().toStdString();
        EXPECT_DOUBLE_EQ(each.item.settled(), each.settled) << each.item.dragged().toStdString();
    }
}

TEST(PlaybookPreviewItemTest, DragTextsAndIdentity) {
    EXPECT_EQ(Item::layout(Shot::Layout::content).dragged(), "layout:content");
    EXPECT_EQ(Item::book(book(std::nullopt, 1)).dragged(), "playbook:mine.card");
    Book nameless = book(std::nullopt, 1);
    nameless.playbook.id.reset();
    // A book without an id still gives a text, with nothing after the colon.
    EXPECT_EQ(Item::book(nameless).dragged(), "playbook:");

    const Item split = Item::layout(Shot::Layout::split);
    const Item card = Item::book(book(std::nullopt, 1));
    Book described = book(std::nullopt, 1);
    described.playbook.about = "Other words";
    Book kept = book(std::nullopt, 1);
    kept.folder = Path("/library/Playbooks/card.tvplay");
    EXPECT_EQ(split, Item::layout(Shot::Layout::split));
    // Two books with the same id differ as soon as their words or their folder do, so an edited
    // playbook is not taken for the earlier one.
    EXPECT_NE(card, Item::book(described));
    EXPECT_NE(card, Item::book(kept));
    EXPECT_NE(split, Item::layout(Shot::Layout::face));

    const std::unordered_set<Item> items{split, Item::layout(Shot::Layout::split), card, Item::book(book(std::nullopt, 1)),
                                         Item::book(described), Item::book(kept)};
    // Six items go in and two of them repeat, split and card, which leaves four. This needs equal
    // items to have equal hashes.
    EXPECT_EQ(items.size(), 4u);
}

class PlaybookPreviewTest : public LookEditorTest {
protected:
    // The open video becomes 10 s long: 4 s, 3 s and 3 s cuts.
    void tenSeconds() {
        // Cuts are shortened from their ends, so their starts in the sources stay. The open video
        // must have at least three.
        editor.edit("Shorten", [](Project& project) {
            auto& cuts = project.videos[0].cuts;
            cuts[0].end = cuts[0].start + 4;
            cuts[1].end = cuts[1].start + 3;
            cuts[2].end = cuts[2].start + 3;
        });
        h.finishAll();
    }
};

TEST_F(PlaybookPreviewTest, TheFrameLiesAfterThePlayheadButBeforeTheEnd) {
    tenSeconds();
    struct Case {
        double playhead;
        double offset;
        double time;
    };
    // A playhead past the end's margin stands on the last frame, 299.
    for (const Case& each : {Case{9, 2, 9.95}, Case{9.99, 1, 299.0 / 30}, Case{2, 0.45, 2.45}}) {
        // 9 + 2 = 11 lies past the end and is held at 10 - 0.05 = 9.95. From 9.99 the playhead
        // stands on frame 299 of 300, at 9.967, which is already beyond 9.95; the time then stays
        // there rather than going back before the playhead. 2 + 0.45 fits and is kept.
        editor.playback().seek(each.playhead);
        const PlaybookPreview::Scene scene = PlaybookPreview::scene(Item::layout(Shot::Layout::face), editor, each.offset);
        EXPECT_NEAR(scene.time, each.time, 1e-9) << each.playhead;
    }
}

TEST_F(PlaybookPreviewTest, OnlyTheNewOverlayIsDrawnAndNoneUnderAFraming) {
    Look look;
    // Three overlays are already on the video, so a scene that carried them along would show more
    // than the one being previewed.
    for (int i = 0; i < 3; ++i) look.overlays.push_back(Overlay{.playbook = "old", .version = 1, .source = source(0)});
    setLook(look);
    editor.playback().seek(7);

    const auto generator = PlaybookPreview::scene(Item::book(book("generator", 2)), editor, 0);
    ASSERT_EQ(generator.video.look->overlays.size(), 1u);
    const Overlay& placed = generator.video.look->overlays[0];
    EXPECT_EQ(placed.playbook, "mine.card");
    EXPECT_EQ(placed.version, 2);
    EXPECT_EQ(placed.source, source(1));
    // The place is a time in the source, not in the video: the playhead at 7 falls on 11 in this
    // source.
    EXPECT_DOUBLE_EQ(placed.at, 11);
    EXPECT_DOUBLE_EQ(placed.length, 2);

    const auto layout = PlaybookPreview::scene(Item::book(book("layout", 2)), editor, 0);
    EXPECT_TRUE(layout.video.look->overlays.empty());
    ASSERT_EQ(layout.video.look->shots.size(), 1u);
    EXPECT_EQ(layout.video.look->shots[0].playbook, "mine.card");
    // A layout book becomes a shot that names the playbook and has split as its layout; the
    // built-in framing further down names no playbook.
    EXPECT_EQ(layout.video.look->shots[0].layout, Shot::Layout::split);

    const auto face = PlaybookPreview::scene(Item::layout(Shot::Layout::face), editor, 0);
    ASSERT_EQ(face.video.look->shots.size(), 1u);
    EXPECT_EQ(face.video.look->shots[0].layout, Shot::Layout::face);
    EXPECT_EQ(face.video.look->shots[0].playbook, std::nullopt);
    EXPECT_TRUE(editor.video()->look->shots.empty()) << "the project is not touched";
    EXPECT_EQ(editor.video()->look->overlays.size(), 3u);
}

TEST_F(PlaybookPreviewTest, PicturesAreTwiceTheWidthAndKeepTheVideosShape) {
    editor.setAspect(Video::Aspect::horizontal);
    const QImage wide = PlaybookPreview::render(PlaybookPreview::scene(Item::layout(Shot::Layout::split), editor, 0), 120);
    // 240 * 9 / 16 = 135.
    EXPECT_EQ(wide.size(), QSize(240, 135));

    editor.setOpenVideo(std::nullopt);
    const auto empty = PlaybookPreview::scene(Item::book(book(std::nullopt, 2)), editor, 1);
    // The scene still has a look to read although there is no video behind it.
    EXPECT_TRUE(empty.video.cuts.empty());
    EXPECT_TRUE(empty.video.look->overlays.empty()) << "nothing is placed without cuts";
    const QImage black = PlaybookPreview::render(empty, 120);
    // Without a video the shape is upright: 240 * 16 / 9 = 426.7, rounded to 427.
    ASSERT_EQ(black.size(), QSize(240, 427));
    EXPECT_EQ(black.pixelColor(120, 200), QColor(Qt::black));
}

}  // namespace
}  // namespace tarvi
