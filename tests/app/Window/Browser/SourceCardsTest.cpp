/*
 * Drives the source cards with mouse, key and help events, then reads back what the editor holds,
 * which page the sidebar shows and what was copied. Tests address cards by their index in the
 * sample project: 0 is the stream without clips, 1 the file with one clip, 2 the file with two.
 * Cards 0 and 2 open a clips page, while card 1 holds its one clip directly, and that difference
 * runs through tooltips, menus, clicks and the key walk.
 */
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "app/Support/EditorHarness.h"
#include "app/Window/Browser/BrowserTesting.h"
#include "app/Window/Browser/SourceCards.h"

namespace tarvi {
namespace {

using BrowserTesting::click;

// Two groups: "Streams" with a stream without clips and a file with one clip, "Phone" with a file
// of two clips; a third group is empty.
Project grouped() {
    Project project;
    for (const char* name : {"Streams", "Phone", "Empty"}) {
        SourceGroup group;
        group.name = name;
        project.groups.push_back(group);
    }
    // Takes the group by index and copies its id, so the groups have to be in the project before
    // the first call. The returned id is what ties clips to the source.
    const auto add = [&project](const char* path, std::size_t group, Source::Kind kind) {
        Source source;
        source.path = path;
        source.group = project.groups[group].id;
        source.kind = kind;
        source.length = 600;
        project.sources.push_back(source);
        return source.id;
    };
    const Uuid stream = add("/rec/2024-05-11 Stream.mkv", 0, Source::Kind::stream);
    const Uuid single = add("/rec/Single.mov", 0, Source::Kind::file);
    const Uuid phone = add("/phone/Beach.mp4", 1, Source::Kind::file);
    (void)stream;
    int number = 0;
    // Gives clips 1 to 3 starting at 10, 20 and 30 seconds, each 5 long: clips[0] belongs to
    // Single.mov, the other two to Beach.mp4.
    for (const Uuid& source : {single, phone, phone}) {
        Clip clip;
        clip.number = ++number;
        clip.source = source;
        clip.start = 10.0 * number;
        clip.end = clip.start + 5;
        project.clips.push_back(clip);
    }
    return project;
}

class SourceCardsTest : public testing::Test {
protected:
    SourceCardsTest() {
        // With nothing missing, "Show in Files" stays enabled although the sample paths are made
        // up.
        editor.setMissing({});
        // The key walk counts on this width giving three columns.
        cards.resize(520, 500);
        cards.show();
    }

    const Source& source(std::size_t index) const { return editor.project().sources[index]; }
    // Frames are in the coordinates of the scrolled content, so they are converted before being
    // used as a mouse position. The card must have a frame, as the optional is read unchecked.
    QPointF centre(std::size_t index) const { return cards.toViewport(cards.frameOf(source(index).id)->center()); }
    // Sends the help event directly instead of waiting for a hover; it is handled before sendEvent
    // returns, so the tooltip's text can be read at once.
    QString helpAt(const QPointF& at) {
        QHelpEvent asked(QEvent::ToolTip, at.toPoint(), cards.viewport()->mapToGlobal(at.toPoint()));
        QApplication::sendEvent(cards.viewport(), &asked);
        return QToolTip::text();
    }
    // Lists the menu's texts in order, marking disabled items with " (off)" so that one comparison
    // covers both wording and state.
    QStringList items(const Uuid& id) {
        QStringList found;
        const std::unique_ptr<QMenu> menu = cards.menuFor(id);
        for (const QAction* action : menu->actions())
            found << action->text() + (action->isEnabled() ? "" : " (off)");
        return found;
    }

    EditorHarness harness{grouped()};
    Editor& editor = *harness.editor;
    SourceCards cards{editor};
};

TEST_F(SourceCardsTest, GroupsWithSourcesGetHeadersOnlyWhenThereAreTwoOrMore) {
    EXPECT_EQ(cards.headers(), (QStringList{"Streams", "Phone"}));
    EXPECT_LT(cards.frameOf(source(1).id)->bottom(), cards.frameOf(source(2).id)->top());

    // Moving Beach.mp4 leaves a single group with sources, so the headers go and the first card
    // moves up to the inset.
    editor.edit("Move", [](Project& project) { project.sources[2].group = project.groups[0].id; });
    cards.refresh();
    EXPECT_TRUE(cards.headers().isEmpty());
    EXPECT_EQ(cards.frameOf(source(0).id)->topLeft(), QPointF(SourceCards::inset, SourceCards::inset));
}

TEST_F(SourceCardsTest, HelpAndMenuFollowWhetherAClickOpensTheClipsPage) {
    EXPECT_EQ(helpAt(centre(0)), QStringLiteral("0 clips: click to see them"));
    // A click here opens no clips page, so the help gives the path instead, and the menu below has
    // no "Show Clips".
    EXPECT_EQ(helpAt(centre(1)), QStringLiteral("/rec/Single.mov"));
    EXPECT_EQ(helpAt(centre(2)), QStringLiteral("2 clips: click to see them"));
    EXPECT_EQ(items(source(0).id), (QStringList{"Show Clips", "Look Through It All", "Show in Files", "Copy ID"}));
    EXPECT_EQ(items(source(1).id), (QStringList{"Look Through It All", "Show in Files", "Copy ID"}));

    click(*cards.viewport(), centre(0));
    EXPECT_EQ(editor.sidebar(), SidebarPick::ofSource(source(0).id));
    click(*cards.viewport(), centre(1));
    EXPECT_EQ(editor.heldClip(), editor.project().clips[0].id);
}

TEST_F(SourceCardsTest, AMissingSourceCannotBeShownInFilesAndCopiesItsFileName) {
    editor.setMissing({source(2).id});
    EXPECT_EQ(items(source(2).id), (QStringList{"Show Clips", "Look Through It All", "Show in Files (off)", "Copy ID"}));
    const auto menu = cards.menuFor(source(2).id);
    // The last item is "Copy ID", which for this file puts the file name on the clipboard.
    menu->actions().last()->trigger();
    EXPECT_EQ(harness.ui.clipboard, (std::vector<QString>{"Beach.mp4"}));
    EXPECT_EQ(editor.toast(), QStringLiteral("Copied Beach.mp4"));
    // Item 1 is "Look Through It All", which holds the whole source even while its file is
    // missing.
    menu->actions()[1]->trigger();
    EXPECT_EQ(editor.heldSource(), source(2).id);
}

TEST_F(SourceCardsTest, TheKeysWalkTheCardsGroupAfterGroupHoldingWhatAClickHoldsWithoutLeavingThePage) {
    // Three columns: the stream and Single.mov under "Streams", then Beach.mp4 under "Phone".
    ASSERT_EQ(cards.frameOf(source(2).id)->left(), cards.frameOf(source(0).id)->left());
    const SidebarPick page = editor.sidebar();
    // Each step starts from the card the step before left held. The first Right, with nothing
    // held, lands on card 0; Down from card 1 reaches card 2 because the row below has no second
    // column; Up from there returns to card 0, in the same column. Shift with Left still moves by
    // one card.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::size_t card;
    } walk[] = {
        {Qt::Key_Right, {}, 0}, {Qt::Key_Right, {}, 1},    {Qt::Key_Down, {}, 2},
        {Qt::Key_Up, {}, 0},    {Qt::Key_End, {}, 2},      {Qt::Key_Left, Qt::ShiftModifier, 1},
        {Qt::Key_Home, {}, 0},  {Qt::Key_PageDown, {}, 2}, {Qt::Key_PageUp, {}, 0},
    };
    for (const auto& each : walk) {
        QTest::keyClick(&cards, static_cast<Qt::Key>(each.key), each.modifiers);
        const std::string label = QKeySequence(each.key | each.modifiers).toString().toStdString();
        // Single.mov's one clip is held as a click holds it; the stream and Beach.mp4, whose
        // clicks open their clips pages, are held whole.
        if (each.card == 1) {
            EXPECT_EQ(editor.heldClip(), editor.project().clips[0].id) << label;
        } else {
            EXPECT_EQ(editor.heldSource(), source(each.card).id) << label;
            EXPECT_EQ(editor.heldClip(), std::nullopt) << label;
        }
        EXPECT_EQ(editor.sidebar(), page) << label;
        EXPECT_EQ(editor.inspecting(), Inspecting::browser) << label;
        // The menu opened by keys stands at the card held.
        const QRectF frame = *cards.frameOf(source(each.card).id);
        // Called through QWidget, where the method is public; being virtual, it still runs the
        // cards' own version. The expected rectangle is widened to whole pixels.
        EXPECT_EQ(static_cast<QWidget&>(cards).inputMethodQuery(Qt::ImCursorRectangle).toRect(),
                  QRectF(cards.toViewport(frame.topLeft()), frame.size()).toAlignedRect())
            << label;
    }
    // Return opens the card held as a click does: Beach.mp4's clips page.
    QTest::keyClick(&cards, Qt::Key_End);
    QTest::keyClick(&cards, Qt::Key_Return);
    EXPECT_EQ(editor.sidebar(), SidebarPick::ofSource(source(2).id));
}

TEST_F(SourceCardsTest, AWalkScrollsTheCardAndItsGroupsHeaderIntoSight) {
    // Too low for both groups at once, so reaching the last card has to scroll.
    cards.resize(520, 150);
    QTest::keyClick(&cards, Qt::Key_End);
    const QRectF last = *cards.frameOf(source(2).id);
    EXPECT_GT(cards.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(QRectF(cards.viewport()->rect()).contains(QRectF(cards.toViewport(last.topLeft()), last.size())));
    QTest::keyClick(&cards, Qt::Key_Home);
    // A value of 0, not merely a visible card, shows that the header above the first card is in
    // sight too.
    EXPECT_EQ(cards.verticalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace tarvi
