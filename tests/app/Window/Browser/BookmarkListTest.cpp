/*
 * Checks the bookmark list over a small project whose clips partly overlap and whose bookmarks are
 * out of time order. The fixture builds the editor from that project and shows the list over it.
 * Tests then act on the list by direct calls, mouse clicks or its menu, and read the outcome from
 * the editor's held clip, the list's model or the harness's clipboard.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Window/Browser/BookmarkList.h"
#include "app/Window/Browser/BrowserTesting.h"

namespace tarvi {
namespace {

// One source of clips [0, 20), [100, 120) … and one overlapping clip [110, 130) added last.
Project bookmarked() {
    Project project = BrowserTesting::oneSource(3);
    // Copied to keep the source of the second clip. It needs an id of its own because the tests
    // tell clips apart by id.
    Clip overlapping = project.clips[1];
    overlapping.id = Uuid::random();
    overlapping.number = 4;
    overlapping.start = 110;
    overlapping.end = 130;
    project.clips.push_back(overlapping);
    const Uuid source = project.sources[0].id;
    // Stored order, not time order.
    project.bookmarks.push_back(Bookmark{.number = 1, .source = source, .at = 115, .note = std::string("Laugh")});
    // No note at all, which the list words as “Bookmark”.
    project.bookmarks.push_back(Bookmark{.number = 2, .source = source, .at = 3, .end = 9.0});
    // An empty note stays empty, unlike a missing one. The random source is none of the project's.
    project.bookmarks.push_back(Bookmark{.number = 3, .source = Uuid::random(), .at = 5, .note = std::string()});
    return project;
}

class BookmarkListTest : public testing::Test {
protected:
    BookmarkListTest() {
        editor.setMissing({});
        list.resize(420, 200);
        list.show();
    }

    // The first bookmark moved to another time; the project's own stays as it is.
    Bookmark at(double time) const {
        Bookmark mark = editor.project().bookmarks[0];
        mark.at = time;
        return mark;
    }
    // Counted from 0, so clip(3) is the overlapping one.
    Uuid clip(int index) const { return editor.project().clips.at(static_cast<std::size_t>(index)).id; }

    // The list is declared last and so destroyed first, while the editor it refers to still lives.
    EditorHarness harness{bookmarked()};
    Editor& editor = *harness.editor;
    BookmarkList list{editor};
};

TEST_F(BookmarkListTest, AClickHoldsTheFirstClipInProjectOrderThatHoldsTheMoment) {
    struct Case {
        double at;
        std::optional<int> held;
    };
    // 100 is the second clip's start; 20 the first one's end; 115 lies in the second and the fourth.
    for (const Case& each : {Case{100, 1}, Case{20, std::nullopt}, Case{115, 1}, Case{125, 3}, Case{0, 0}}) {
        // Lets go of the last case's clip, which would otherwise still be held where none is
        // expected. At 125 the second clip is over (it ends at 120), which leaves the fourth.
        editor.hold(std::nullopt);
        list.click(at(each.at));
        EXPECT_EQ(editor.heldClip(), each.held ? std::optional(clip(*each.held)) : std::nullopt) << each.at;
    }
}

TEST_F(BookmarkListTest, ClickingARowHoldsItsClipAtTheBookmark) {
    const QPoint first = list.visualRect(list.model()->index(0, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, first);
    // The first row's bookmark lies at 115, which the second and the fourth clip both hold; the
    // second comes first in the project.
    EXPECT_EQ(editor.heldClip(), clip(1));
}

TEST_F(BookmarkListTest, RowsKeepTheStoredOrderWithTheirTagsAsHelp) {
    ASSERT_EQ(list.model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list.model()->index(row, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("B%1").arg(row + 1));
    EXPECT_EQ(BookmarkList::note(editor.project().bookmarks[0]), QStringLiteral("Laugh"));
    EXPECT_EQ(BookmarkList::note(editor.project().bookmarks[1]), QStringLiteral("Bookmark"));
    EXPECT_EQ(BookmarkList::note(editor.project().bookmarks[2]), QString());
    BrowserTesting::savePicture(list, QStringLiteral("bookmark-list"));
}

TEST_F(BookmarkListTest, TheMenuCopiesTheTagAndRemovesUntilUndo) {
    std::unique_ptr<QMenu> menu = list.menuFor(editor.project().bookmarks[0]);
    // The actions are reached by position below, so a missing one has to end the test here.
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions()[0]->trigger();
    EXPECT_EQ(harness.ui.clipboard.back(), QStringLiteral("B1"));
    menu->actions()[1]->trigger();
    EXPECT_EQ(list.model()->rowCount(), 2);
    editor.undo();
    EXPECT_EQ(list.model()->rowCount(), 3);
    // Undo puts the bookmark back in its old place, not at the end.
    EXPECT_EQ(list.model()->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("B1"));
}

}  // namespace
}  // namespace tarvi
