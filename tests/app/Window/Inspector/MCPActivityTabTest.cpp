/*
 * Runs tool calls through a real host and checks what the activity tab makes of them: the question
 * card while a call waits for permission, the rows of the log, undoing a call, and scrolling.
 * Calls go in by start(), whose flag tells when the host has answered. The host keeps one log for
 * the windows that share it, while a chosen editor takes the changes, so a second tab with another
 * editor shows the same rows without the undo. The last tests look at the drawn pixels or save
 * pictures.
 */
#include <gtest/gtest.h>

#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/MCP/MCPHost.h"
#include "app/Support/EditorHarness.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Inspector/ActivityLog.h"
#include "app/Window/Inspector/MCPActivityTab.h"
#include "app/Window/Inspector/QuestionCard.h"
#include "app/Window/Inspector/InspectorTesting.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

// Waits for the reply, drops it and then raises the flag. Both parameters are taken by value, so
// the coroutine owns them for as long as the call is held up, even if the test has let go of its
// flag.
QCoro::Task<> finish(QCoro::Task<json::Value> call, std::shared_ptr<bool> done) {
    co_await call;
    *done = true;
}

class MCPActivityTabTest : public testing::Test {
protected:
    MCPActivityTabTest() {
        tab.resize(320, 400);
        tab.show();
    }
    // Starts a call; the flag turns true when it has been answered.
    std::shared_ptr<bool> start(const std::string& tool, json::Value arguments = json::Value::object()) {
        auto done = std::make_shared<bool>(false);
        // A QCoro task starts at once and runs to its first real wait, so a call that needs no
        // waiting is answered before start() returns. One that waits for the card is kept here
        // meanwhile.
        running.push_back(finish(host.call(tool, std::move(arguments)), done));
        return done;
    }
    void setPermission(const std::string& tool, MCPPermissions::Permission permission) {
        // A copy of the whole table, changed in one place and handed back. The tool's name must be
        // a known one, as the result of the lookup is used unchecked.
        auto table = host.permissions();
        table.set(permission, *MCPTool::named(tool));
        host.setPermissions(table);
    }

    EditorHarness harness;
    EditorHarness other;
    // The host asks for this editor through the function given to it below, which reads the member
    // anew on each call. The host, the tab and the running calls come after what they use, so they
    // are destroyed before it.
    Editor* chosen = harness.editor.get();
    MCPHost host{0, harness.folder.path() / "token", harness.clock, harness.preferences, [this] { return chosen; }};
    MCPActivityTab tab{*harness.editor, host, harness.preferences};
    std::vector<QCoro::Task<>> running;
};

TEST_F(MCPActivityTabTest, TheEmptyLogSaysWhetherTheAssistantMayConnect) {
    EXPECT_EQ(tab.log().emptyText(), QStringLiteral("Claude is not connected: Settings ▸ MCP"));
    harness.preferences.set("mcp", true);
    // Hidden and shown again after the preference changed, so that the text is read for a tab that
    // comes on screen anew.
    tab.hide();
    tab.show();
    EXPECT_EQ(tab.log().emptyText(), QStringLiteral("Nothing from Claude yet"));
    harness.preferences.set("mcp", false);
    tab.hide();
    tab.show();
    EXPECT_EQ(tab.log().emptyText(), QStringLiteral("Claude is not connected: Settings ▸ MCP"));
}

TEST_F(MCPActivityTabTest, TheCardAnswersTheWaitingCall) {
    EXPECT_FALSE(tab.card());
    // The card is there as soon as start() returns, without running the event loop, because the
    // call has run up to its question by then.
    const auto first = start("write_playbook", {{"playbook", "one"}});
    ASSERT_TRUE(tab.card());
    const QStringList texts = shownTexts(*tab.card());
    EXPECT_TRUE(texts.contains(QStringLiteral("Claude asks to use Write Playbook")));
    EXPECT_TRUE(texts.contains(QStringLiteral("playbook one")));
    EXPECT_EQ(tab.card()->allow().text(), QStringLiteral("Allow"));
    EXPECT_EQ(tab.card()->allowForTenMinutes().text(), QStringLiteral("Allow for 10 Minutes"));
    EXPECT_EQ(tab.card()->refuse().text(), QStringLiteral("Don't Allow"));
    // The card comes above the empty log.
    EXPECT_LT(tab.layout()->indexOf(tab.card()), tab.layout()->indexOf(&tab.log()));

    // The click resumes the waiting call, so its flag is up and its row in the log before the
    // click returns. A refused call is logged like a failed one.
    QTest::mouseClick(&tab.card()->refuse(), Qt::LeftButton);
    EXPECT_TRUE(*first);
    EXPECT_FALSE(tab.card());
    ASSERT_EQ(tab.log().rowCount(), 1);
    EXPECT_EQ(tab.log().symbol(0), QStringLiteral("xmark.circle"));

    // Allowed for ten minutes: the same tool runs without a question next time.
    const auto second = start("write_playbook", {{"playbook", "two"}});
    QTest::mouseClick(&tab.card()->allowForTenMinutes(), Qt::LeftButton);
    // Saving to the library runs on a worker.
    EXPECT_TRUE(waitFor([&] { return *second; }));
    const auto third = start("write_playbook", {{"playbook", "three"}});
    EXPECT_FALSE(tab.card());
    EXPECT_TRUE(waitFor([&] { return *third; }));
}

TEST_F(MCPActivityTabTest, OnlyTheWindowACallChangedCanUndoIt) {
    // Shares the host, and so its log, but belongs to an editor that the host does not change.
    MCPActivityTab elsewhere{*other.editor, host, other.preferences};
    // A copy of the title, as the rename below replaces the one in the project.
    const std::string before = harness.editor->project().videos.at(0).title;
    start("rename_video", {{"video", "V1"}, {"title", "Opening"}});
    ASSERT_EQ(tab.log().rowCount(), 1);
    ASSERT_EQ(elsewhere.log().rowCount(), 1);
    EXPECT_EQ(tab.log().undoTitle(0), QStringLiteral("Undo to Before “Rename Video”"));
    EXPECT_EQ(tab.log().symbol(0), QStringLiteral("pencil.circle.fill"));
    EXPECT_EQ(tab.log().title(0), QStringLiteral("Rename Video"));
    EXPECT_FALSE(elsewhere.log().undoTitle(0));

    // The owner's own edit after it is taken back too.
    harness.editor->rename(harness.editor->project().videos.at(1).id, "Mine");
    // The undo button is an area within the row and no widget, so the click goes to the viewport
    // at the middle of that area.
    QTest::mouseClick(tab.log().viewport(), Qt::LeftButton, {}, tab.log().undoButton(0).center());
    // The undo returns to the state before the call, which takes the later rename of the second
    // video with it. The row of the call stays in the log.
    EXPECT_EQ(harness.editor->project().videos.at(0).title, before);
    EXPECT_NE(harness.editor->project().videos.at(1).title, "Mine");
    EXPECT_EQ(harness.editor->toast(), QStringLiteral("Undid Rename Video"));
    EXPECT_EQ(tab.log().rowCount(), 1);
}

// A name that is no known tool is shown as it is. Among the symbols failure comes first: a failed
// call gets the cross even with an undo step, and without failure the step decides between pencil
// and eye.
TEST(ActivityLogRows, NameAndMarkTheirCalls) {
    EXPECT_EQ(ActivityLog::toolTitle("undo_my_last"), QStringLiteral("Undo My Last"));
    EXPECT_EQ(ActivityLog::toolTitle("make_coffee"), QStringLiteral("make_coffee"));
    const struct {
        bool failed;
        std::optional<std::string> step;
        const char* symbol;
    } cases[] = {{true, "Captions by Claude", "xmark.circle"},
                 {true, std::nullopt, "xmark.circle"},
                 {false, "Captions by Claude", "pencil.circle.fill"},
                 {false, std::nullopt, "eye"}};
    for (const auto& each : cases)
        EXPECT_EQ(ActivityLog::symbolOf(MCPHost::Entry{.failed = each.failed, .step = each.step}),
                  QString::fromUtf8(each.symbol));
}

TEST_F(MCPActivityTabTest, TheLogScrollsToEveryNewCallButNotWhenFirstShown) {
    // Switched off, so that the many calls are answered at once and fill the log without a
    // question.
    setPermission("overview", MCPPermissions::Permission::off);
    for (std::size_t i = 0; i < MCPHost::logLimit; ++i) start("overview");
    MCPActivityTab fresh{*harness.editor, host, harness.preferences};
    fresh.resize(320, 300);
    fresh.show();
    QScrollBar& bar = *fresh.log().verticalScrollBar();
    // Without room to scroll the next check would hold for a log of one row too.
    ASSERT_GT(bar.maximum(), 0);
    EXPECT_EQ(bar.value(), 0);

    // At the limit the count stays 300; each new call still comes into view.
    for (int round = 0; round < 2; ++round) {
        // Taken back to the top in each round, so that the second call has to scroll by itself.
        bar.setValue(0);
        start("list_bookmarks");
        EXPECT_EQ(fresh.log().rowCount(), static_cast<int>(MCPHost::logLimit));
        EXPECT_EQ(bar.value(), bar.maximum()) << round;
    }
    // The rows are the log's: the oldest calls left at the top, the new ones came in at the bottom.
    const int last = fresh.log().rowCount() - 1;
    EXPECT_EQ(fresh.log().title(last), QStringLiteral("List Bookmarks"));
    EXPECT_EQ(fresh.log().title(last - 1), QStringLiteral("List Bookmarks"));
    EXPECT_EQ(fresh.log().title(last - 2), QStringLiteral("Overview"));
    EXPECT_EQ(fresh.log().rowCount(), tab.log().rowCount());
}

// The bands of rows with ink in them, top to bottom, within the rectangle of a picture.
int inkedBands(const QImage& picture, const QRect& within) {
    const QColor paper = picture.pixelColor(within.left(), within.top());
    int bands = 0;
    bool inBand = false;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        bool inked = false;
        for (int x = within.left(); x <= within.right() && !inked; ++x) {
            const QColor here = picture.pixelColor(x, y);
            inked = std::abs(here.lightness() - paper.lightness()) > 40;
        }
        if (inked && !inBand) ++bands;
        inBand = inked;
    }
    return bands;
}

TEST_F(MCPActivityTabTest, EachLineOfTheReplyHasALineOfItsOwn) {
    start("overview");
    ASSERT_EQ(tab.log().rowCount(), 1);
    const std::string& said = host.log().back().said;
    // Two line breaks make three lines; with the header's line that is the 4 bands expected below.
    ASSERT_EQ(std::ranges::count(said, '\n'), 2) << said;
    const QRect row = tab.log().visualRect(tab.log().model()->index(0, 0));
    const QImage shown = tab.log().viewport()->grab().toImage();
    // The header's line, then the reply's three, none of them long enough to wrap.
    EXPECT_EQ(inkedBands(shown, row), 4) << said;
    // Comes last, as it changes the tab's palette and size.
    saveInspectorPicture(tab, QStringLiteral("mcp-activity-reply"));
}

TEST_F(MCPActivityTabTest, Picture) {
    setPermission("overview", MCPPermissions::Permission::off);
    start("overview", {{"detail", "all"}});
    // Together with the calls around it this gives the picture three cases: a tool switched off, a
    // change that went through, and a write still waiting with its card.
    start("rename_video", {{"video", "V1"}, {"title", "Opening"}});
    start("write_playbook", {{"playbook", "lower third"}});
    saveInspectorPicture(tab, QStringLiteral("mcp-activity"));
    ASSERT_TRUE(tab.card() && tab.card()->isVisible());
}

}  // namespace
}  // namespace tarvi
