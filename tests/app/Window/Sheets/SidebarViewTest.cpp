/*
 * Checks the sidebar at two levels: the rows computed from a project, and the list that shows them
 * and trades picks with the editor. The model tests turn rows into short texts and compare whole
 * lists. The view tests send real mouse and key events, then compare the selected row with the
 * editor's pick. The two may differ, as when a single source's page is shown under the general
 * sources row, and the view must then leave the editor's pick alone.
 */
#include <gtest/gtest.h>

#include <utility>

#include <QKeySequence>
#include <QListView>
#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Window/Sheets/SidebarModel.h"
#include "app/Window/Sheets/SidebarView.h"

namespace tarvi {
namespace {

using Kind = SidebarPick::Kind;

// The rows as text: headers in capitals of their own ("# Library"), pages with their count.
QStringList shown(const std::vector<SidebarModel::Row>& rows) {
    QStringList lines;
    for (const auto& row : rows) {
        // A row without a pick is a header. A missing count and a count of 0 both give the bare
        // title, so these texts cannot tell the two apart.
        if (!row.pick)
            lines << "# " + row.title;
        else
            lines << row.title + (row.count && *row.count >= 1 ? " " + QString::number(*row.count) : QString());
    }
    return lines;
}

// The rows that close the list for any project tested here; expected lists are built by adding
// this to their own beginning.
const QStringList kFixedEnd{"# Playbook", "Layouts", "Generators", "Playbooks", "# AI", "Toolkit"};

TEST(SidebarModelTest, AnEmptyProjectShowsNoNumbersAndNoCollections) {
    Project project;
    EXPECT_EQ(shown(SidebarModel::rowsOf(project, {})),
              QStringList({"# Working Area", "Video Projects", "Ideas", "# Library", "Sources", "Clips", "Sounds",
                           "Music"}) + kFixedEnd);
    // An ideas list that is present but empty must look the same as none at all.
    project.ideas = std::vector<Idea>();
    EXPECT_EQ(shown(SidebarModel::rowsOf(project, {})), shown(SidebarModel::rowsOf(Project(), {})));
}

TEST(SidebarModelTest, CollectionsHoldWhatTheProjectHas) {
    Project project = smallProject();
    // A negative rating must not bring up Favourites, which the first expectation below checks.
    project.clips[0].rating = -1;
    // Cuts out the titles between two headers. With Collections at 8 and Playbook at 11 it takes
    // 11 - 8 - 1 = 2 rows from index 9. Without a Collections header the index is -1 and the
    // result is empty.
    const auto collections = [&](const std::set<Uuid>& missing) {
        const QStringList all = shown(SidebarModel::rowsOf(project, missing));
        const qsizetype start = all.indexOf("# Collections");
        return start < 0 ? QStringList() : all.mid(start + 1, all.indexOf("# Playbook") - start - 1);
    };
    EXPECT_EQ(collections({}), QStringList());
    project.clips[2].rating = 1;
    // What is missing comes from the set passed in and not from the project, so the next call with
    // an empty set drops that row again.
    EXPECT_EQ(collections({project.sources[0].id}), QStringList({"Favourites", "Missing"}));
    project.bookmarks.push_back(Bookmark{});
    EXPECT_EQ(collections({}), QStringList({"Favourites", "Bookmarks"}));
    const QStringList all = shown(SidebarModel::rowsOf(project, {}));
    EXPECT_TRUE(all.contains("Video Projects 2"));
    EXPECT_TRUE(all.contains("Sources 2"));
    EXPECT_TRUE(all.contains("Clips 3"));
}

class SidebarViewTest : public ::testing::Test {
protected:
    EditorHarness harness;
    Editor& editor = *harness.editor;
    SidebarView view{editor};

    SidebarViewTest() {
        view.resize(220, 600);
        view.show();
    }
    // Gives the title of the first selected row, or an empty string when nothing is selected.
    QString selected() const {
        const auto chosen = view.list().selectionModel()->selectedIndexes();
        return chosen.isEmpty() ? QString() : chosen.front().data().toString();
    }
    // Clicks through the viewport, because item views take mouse events there and visualRect() is
    // in its coordinates. The title is matched without its count. A title not found fails the
    // test, but the caller still runs on.
    void click(const QString& title) {
        for (int row = 0; row < view.model().rowCount(); ++row) {
            const QModelIndex index = view.model().index(row);
            if (index.data().toString() != title) continue;
            QTest::mouseClick(view.list().viewport(), Qt::LeftButton, {}, view.list().visualRect(index).center());
            return;
        }
        FAIL() << title.toStdString();
    }
};

TEST_F(SidebarViewTest, PickingARowSetsTheEditorsPickOnly) {
    // A project with footage opens on its sources.
    EXPECT_EQ(selected(), "Sources");
    // A full copy, so any change to the project made by picking a page would show.
    const Project before = editor.project();
    click("Toolkit");
    EXPECT_EQ(editor.sidebar(), SidebarPick::of(Kind::toolkit));
    EXPECT_EQ(editor.project(), before);
    // A section header is no page.
    click("Library");
    EXPECT_EQ(editor.sidebar(), SidebarPick::of(Kind::toolkit));
    EXPECT_EQ(selected(), "Toolkit");
}

TEST_F(SidebarViewTest, HomeEndAndThePageKeysPickTheFarthestPagesPastTheHeaders) {
    // The list begins with a header and ends on a page; a page key goes as far as the list shows.
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Home, "Video Projects"}, {Qt::Key_End, "Toolkit"}, {Qt::Key_PageUp, "Video Projects"},
        {Qt::Key_PageDown, "Toolkit"},    {Qt::Key_Up, "Playbooks"},  {Qt::Key_PageUp, "Video Projects"}};
    editor.setSidebar(SidebarPick::of(Kind::music));
    // Each press starts from where the last one ended. Home lands on the second row because the
    // first is a header, and Up from Toolkit steps over the AI header to Playbooks.
    for (const auto& [pressed, page] : steps) {
        QTest::keyClick(&view.list(), pressed);
        EXPECT_EQ(selected().toStdString(), page) << QKeySequence(pressed).toString().toStdString();
    }
    EXPECT_EQ(editor.sidebar(), SidebarPick::of(Kind::videos));
}

TEST_F(SidebarViewTest, OneSourcesPageShowsAsSources) {
    // A single source has no row of its own. Selecting the general row for it must not write the
    // general pick back over this one.
    const SidebarPick one = SidebarPick::ofSource(editor.project().sources[1].id);
    editor.setSidebar(one);
    EXPECT_EQ(selected(), "Sources");
    EXPECT_EQ(editor.sidebar(), one);
}

TEST_F(SidebarViewTest, ADeselectionLeavesThePick) {
    editor.setSidebar(SidebarPick::of(Kind::clips));
    view.list().selectionModel()->clearSelection();
    EXPECT_EQ(editor.sidebar(), SidebarPick::of(Kind::clips));
}

TEST_F(SidebarViewTest, CollectionsComeAndGoAsTheProjectChanges) {
    editor.setSidebar(SidebarPick::of(Kind::music));
    // The rating adds a row while Music is open; the selection has to survive the change of rows.
    editor.rate({editor.project().clips[0].id}, 1);
    QStringList titles;
    for (const auto& row : view.model().rows()) titles << row.title;
    EXPECT_TRUE(titles.contains("Favourites"));
    EXPECT_EQ(selected(), "Music");
    click("Favourites");
    EXPECT_EQ(editor.sidebar(), SidebarPick::of(Kind::favourites));
    // Removes the row whose page is open. Missing stays, so the section itself does not go.
    editor.rate({editor.project().clips[0].id}, std::nullopt);
    titles.clear();
    for (const auto& row : view.model().rows()) titles << row.title;
    EXPECT_FALSE(titles.contains("Favourites"));
    EXPECT_TRUE(titles.contains("Missing"));
}

}  // namespace
}  // namespace tarvi
