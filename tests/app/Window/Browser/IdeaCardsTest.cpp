/*
 * Checks the cards that offer ideas for videos: the line of details on a card, then the page that
 * holds the cards. The page follows the project's ideas as they are edited: index 0 is shown when
 * there are none and index 1 holds the cards. Making a video from a card removes its idea and
 * creates the video in one undoable step.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

#include "app/Support/EditorHarness.h"
#include "app/Window/Browser/BrowserTesting.h"
#include "app/Window/Browser/IdeaCard.h"
#include "app/Window/Browser/IdeaCards.h"

namespace tarvi {
namespace {

// Clips C01 [0, 20), C02 [100, 120), C03 [200, 220) of one source.
Project withClips() { return BrowserTesting::oneSource(3); }

Idea ideaOf(const Project& project, std::vector<std::pair<double, double>> spans, std::string title = "Idea") {
    Idea idea;
    idea.title = std::move(title);
    for (const auto& [start, end] : spans)
        idea.cuts.push_back(Cut{.source = project.sources[0].id, .start = start, .end = end});
    return idea;
}

TEST(IdeaCard, TheDetailsLineCountsCutsNamesClipsAndTellsTheLength) {
    const Project project = withClips();
    struct Case {
        std::vector<std::pair<double, double>> spans;
        QString details;
    };
    // A cut belongs to the clip its start falls in, with a hundredth of a second to spare: 99.99
    // still counts as C02, which starts at 100, but 99.98 does not, and 20 is already outside C01.
    // The end plays no part, as C03 ends at 220. Clips are named once each, in the order of the
    // cuts. 59.96 seconds round to 60.0 s, while 61 seconds are written as 1:01.
    const std::vector<Case> cases{
        {{}, "0 cuts · 0.0 s"},
        {{{1, 3}}, "1 cut from C01 · 2.0 s"},
        {{{1, 3}, {5, 7}}, "2 cuts from C01 · 4.0 s"},
        {{{99.99, 101}}, "1 cut from C02 · 1.0 s"},
        {{{99.98, 101}}, "1 cut · 1.0 s"},
        {{{20, 22}}, "1 cut · 2.0 s"},
        {{{200, 259.96}}, "1 cut from C03 · 60.0 s"},
        {{{200, 260}, {101, 102}}, "2 cuts from C03, C02 · 1:01"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(IdeaCard::details(ideaOf(project, each.spans), project), each.details) << each.details.toStdString();

    Idea run = ideaOf(project, {{1, 3}});
    // The namespace is needed: testing::Test has a member function called Run, which the test body
    // would find before the type.
    run.run = tarvi::Run{.at = Date{}, .by = tarvi::Run::By::mcp};
    EXPECT_TRUE(IdeaCard::details(run, project).endsWith(" by MCP"));
    EXPECT_EQ(IdeaCard::details(run, project).count(QStringLiteral(" · ")), 2);
}

class IdeaCardsTest : public testing::Test {
protected:
    IdeaCardsTest() {
        page.resize(600, 500);
        page.show();
    }

    EditorHarness harness{withClips()};
    Editor& editor = *harness.editor;
    IdeaCards page{editor};
};

TEST_F(IdeaCardsTest, WithoutIdeasThePageSendsToTheAskTab) {
    EXPECT_EQ(page.currentIndex(), 0);
    EXPECT_TRUE(page.cards().isEmpty());
}

TEST_F(IdeaCardsTest, NewestFirstAndMakingOneTakesItAwayUntilUndo) {
    editor.edit("Ideas", [](Project& project) {
        // The list of ideas is optional, so it must exist before anything is added through the
        // arrow.
        project.ideas = std::vector<Idea>{};
        for (const char* title : {"A", "B", "C"}) project.ideas->push_back(ideaOf(project, {{1, 3}}, title));
        // Taken after the loop, since adding to the vector may move its elements and leave an
        // earlier reference dangling.
        Idea& full = project.ideas->back();
        full.hook = "The bridge falls in the first second";
        full.why = "Everyone remembers the old bridge, and the walk ends where it stood.";
        full.format = "story";
        full.instruction = "something about the river";
    });
    ASSERT_EQ(page.currentIndex(), 1);
    QList<IdeaCard*> cards = page.cards();
    ASSERT_EQ(cards.size(), 3);
    std::vector<std::string> titles;
    // Relies on the title being the first label among the card's children.
    for (IdeaCard* card : cards) titles.push_back(card->findChildren<QLabel*>().front()->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"C", "B", "A"}));

    EXPECT_EQ(cards[0]->makeVideo().toolTip(),
              QStringLiteral("Makes it Vertical 9:16, as the last video; the arrow makes it another shape"));
    BrowserTesting::savePicture(page, QStringLiteral("idea-cards"));

    // With the newest first, index 1 is B. Its removal need not be finished when the click
    // returns, so events run before the page is read again, and the old card pointers are not used
    // after this.
    cards[1]->makeVideo().click();
    QApplication::processEvents();
    ASSERT_EQ(page.cards().size(), 2);
    EXPECT_EQ(editor.video()->title, "B");
    EXPECT_EQ(editor.video()->aspect, Video::Aspect::vertical);
    editor.undo();
    QApplication::processEvents();
    EXPECT_EQ(page.cards().size(), 3);
}

TEST_F(IdeaCardsTest, TheArrowsMenuMakesEachShape) {
    editor.edit("Ideas", [](Project& project) { project.ideas = std::vector<Idea>{ideaOf(project, {{1, 3}})}; });
    QMenu* shapes = page.cards().front()->makeVideo().menu();
    // Stops the test here if the count is wrong, as the lines below index the fourth entry.
    ASSERT_EQ(shapes->actions().size(), 4);
    EXPECT_EQ(shapes->actions()[3]->text(), QStringLiteral("Make as Portrait 4:5"));
    shapes->actions()[3]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(editor.video()->aspect, Video::Aspect::portrait);
    // The only idea has been used up, so the page is back on its empty side.
    EXPECT_EQ(page.currentIndex(), 0);
    BrowserTesting::savePicture(page, QStringLiteral("idea-cards-empty"));
}

}  // namespace
}  // namespace tarvi
