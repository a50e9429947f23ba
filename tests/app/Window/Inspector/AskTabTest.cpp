/*
 * Drives the Ask tab over a small project and checks it against the editor and a harness that
 * records copied text, confirmations and settings shown. The fixture builds the project, the
 * harness makes an editor from it and the tab works on that editor. Tests therefore change the
 * editor and read the tab, or click and type in the tab and read the editor and the harness.
 * Between them they settle when a row can be used, what the scope label counts, and when the tab
 * takes its shape from the open video.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/Support/EditorHarness.h"
#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Controls/GrowingField.h"
#include "app/Window/Inspector/ActionRow.h"
#include "app/Window/Inspector/AskTab.h"

namespace tarvi {
namespace {

// "stream.mp4" with clips C01–C03 (C02 rejected), "phone.mov" with C04, and one square video.
struct AskTabFixture {
    Project project;
    Uuid stream;
    std::vector<Uuid> clips;
    Uuid video;

    AskTabFixture() {
        for (const char* path : {"/f/stream.mp4", "/f/phone.mov"}) {
            Source source;
            source.path = path;
            source.length = 100;
            project.sources.push_back(source);
        }
        stream = project.sources[0].id;
        for (int i = 0; i < 4; ++i) {
            // For i = 1 this gives clip number 2, running from 10 to 15 in the first source; only
            // i = 3 falls in the second.
            Clip clip{.number = i + 1, .source = project.sources[i < 3 ? 0 : 1].id, .start = i * 10.0, .end = i * 10.0 + 5};
            // The rejected clip is left out of the counts expected below: 3 of the 4 clips in all,
            // and 2 of the 3 in the stream.
            if (i == 1) clip.rating = -1;
            clips.push_back(clip.id);
            project.clips.push_back(clip);
        }
        // Kept equal to the highest clip number handed out above.
        project.lastClip = 4;
        Video square{.number = 1, .title = "Launch", .aspect = Video::Aspect::square};
        video = square.id;
        project.videos.push_back(square);
        project.lastVideo = 1;
    }
};

class AskTabTest : public testing::Test {
protected:
    AskTabTest() {
        tab.resize(320, 500);
        tab.show();
    }
    void click(ActionRow& row, bool copy) {
        // The click goes to the row itself, at the centre of the rectangle the row reports for
        // that button, so it depends on the row having been laid out and shown.
        QTest::mouseClick(&row, Qt::LeftButton, {}, (copy ? row.copyButton() : row.runButton()).center());
    }

    // The order of these members matters: the harness is built from the fixture's project, the
    // editor belongs to the harness and the tab refers to the editor. Destruction runs the other
    // way, so the tab goes before its editor.
    AskTabFixture fixture;
    EditorHarness harness{fixture.project};
    Editor& editor = *harness.editor;
    AskTab tab{editor};
};

TEST_F(AskTabTest, WithoutWordsOnlyFindIdeasCanStart) {
    // With a video open, Revise can only be disabled for want of words.
    editor.setOpenVideo(fixture.video);
    // Spaces and line breaks alone count as no words, just as an empty request does.
    for (const QString& blank : {QString(), QStringLiteral("  \n ")}) {
        editor.setAsking(blank);
        EXPECT_TRUE(tab.findIdeas().isEnabled());
        EXPECT_FALSE(tab.makeVideo().isEnabled());
        EXPECT_FALSE(tab.revise().isEnabled());
        EXPECT_EQ(tab.makeVideo().about(), QStringLiteral("Say what you want first"));
        EXPECT_EQ(tab.revise().about(), QStringLiteral("Say what to change first"));
        // Four clicks, run and copy on both rows, must all do nothing: a disabled row may not even
        // copy its prompt.
        for (ActionRow* row : {&tab.makeVideo(), &tab.revise()})
            for (bool copy : {false, true}) click(*row, copy);
        EXPECT_TRUE(harness.ui.clipboard.empty());
        EXPECT_TRUE(harness.ui.confirmations.empty());
        EXPECT_TRUE(harness.ui.settingsShown.empty());
    }

    // Typing reaches the editor at once and the rows come alive.
    editor.setAsking(QString());
    tab.request().setFocus();
    QTest::keyClicks(&tab.request(), QStringLiteral("the jumps"));
    EXPECT_EQ(editor.asking(), QStringLiteral("the jumps"));
    EXPECT_TRUE(tab.makeVideo().isEnabled());
    EXPECT_EQ(tab.makeVideo().about(), QStringLiteral("One video cut to what you asked, then opened"));
    EXPECT_EQ(tab.revise().about(), QStringLiteral("Its cuts changed to what you asked; your trims stay"));
    click(tab.revise(), true);
    // Exactly one entry, so the copy button copied once and none of the clicks on the disabled
    // rows left anything.
    ASSERT_EQ(harness.ui.clipboard.size(), 1u);
    EXPECT_TRUE(harness.ui.clipboard[0].contains(QStringLiteral("the jumps")));
    EXPECT_EQ(editor.toast(), QStringLiteral("Copied the prompt for “Revise Cuts”"));

    // The editor's request shows in the field.
    editor.setAsking(QStringLiteral("from elsewhere"));
    EXPECT_EQ(tab.request().text(), QStringLiteral("from elsewhere"));
}

TEST_F(AskTabTest, EachButtonOfARowIsAStopForTabOverItThatSpacePresses) {
    editor.setOpenVideo(fixture.video);
    editor.setAsking(QStringLiteral("the jumps"));
    ActionRow& row = tab.revise();
    const QList<QAbstractButton*> stops = row.findChildren<QAbstractButton*>();
    ASSERT_EQ(stops.size(), 2);
    // Tab focus alone means a mouse click on a button does not take the keys from the request
    // field.
    for (QAbstractButton* stop : stops) EXPECT_EQ(stop->focusPolicy(), Qt::TabFocus);
    // The children are found in the order they were added, so this also fixes the order of run
    // first, then copy, which the key press below relies on.
    EXPECT_EQ(stops[0]->geometry(), row.runButton());
    EXPECT_EQ(stops[1]->geometry(), row.copyButton());
    QTest::keyClick(stops[1], Qt::Key_Space);
    ASSERT_EQ(harness.ui.clipboard.size(), 1u);
    EXPECT_TRUE(harness.ui.clipboard[0].contains(QStringLiteral("the jumps")));
}

TEST_F(AskTabTest, TheScopeChipCountsWhatTheKitsLookThrough) {
    // An id that no source in the project has: the label falls back to “This source” with a count
    // of 0, and the tags to every clip.
    const Uuid gone = Uuid::random();
    const auto& c = fixture.clips;
    // One picked clip leaves the label at “stream.mp4 · 2”. With two it gains “2 picked”, and the
    // tags name the clips in the order they were picked, C03 before C02, even though C02 is
    // rejected.
    const struct {
        SidebarPick sidebar;
        std::vector<Uuid> picked;
        QString name;
        std::string tags;
    } cases[] = {
        {SidebarPick::of(SidebarPick::Kind::videos), {}, QStringLiteral("Every clip · 3"), "every clip"},
        {SidebarPick::ofSource(fixture.stream), {}, QStringLiteral("stream.mp4 · 2"), "the clips of stream.mp4"},
        {SidebarPick::ofSource(fixture.stream), {c[0]}, QStringLiteral("stream.mp4 · 2"), "the clips of stream.mp4"},
        {SidebarPick::ofSource(fixture.stream), {c[2], c[1]}, QStringLiteral("stream.mp4 · 2 · 2 picked"), "C03, C02"},
        {SidebarPick::ofSource(gone), {}, QStringLiteral("This source · 0"), "every clip"},
    };
    for (const auto& each : cases) {
        editor.setSidebar(each.sidebar);
        editor.setPickedClips(each.picked);
        EXPECT_EQ(AskTab::scopeName(editor), each.name);
        EXPECT_EQ(tab.scope().text(), each.name);
        EXPECT_EQ(AskTab::scopeTags(editor), each.tags) << each.name.toStdString();
        // Compares two truths, so the ending must be there when two clips are picked and missing
        // in the other cases.
        EXPECT_EQ(AskTab::scopeHelp(editor).endsWith(QStringLiteral(", starting with the 2 you picked")),
                  each.picked.size() == 2);
    }
}

TEST_F(AskTabTest, ReviseIsOfferedForTheOpenVideoAndTheShapeFollowsItWhenShown) {
    editor.setOpenVideo(std::nullopt);
    // The tab takes its shape from the open video as it is shown, so hiding and showing it makes
    // it look again.
    tab.hide();
    tab.show();
    EXPECT_FALSE(tab.revise().isVisibleTo(&tab));
    EXPECT_EQ(tab.aspectMenu().text(), QStringLiteral("9:16"));

    editor.setOpenVideo(fixture.video);
    EXPECT_TRUE(tab.revise().isVisibleTo(&tab));
    EXPECT_EQ(tab.revise().title(), QStringLiteral("Revise “Launch”"));
    tab.hide();
    tab.show();
    EXPECT_EQ(tab.aspect(), Video::Aspect::square);
    EXPECT_EQ(tab.aspectMenu().text(), QStringLiteral("1:1"));

    // A choice in the menu holds until the tab is shown again.
    QMenu& menu = *tab.aspectMenu().menu();
    // The menu is never popped up here, so its signal is sent by hand to let anything that
    // prepares the actions run before they are searched.
    emit menu.aboutToShow();
    for (QAction* action : menu.actions())
        if (action->text() == QStringLiteral("Portrait 4:5")) action->trigger();
    EXPECT_EQ(tab.aspectMenu().text(), QStringLiteral("4:5"));
    editor.setOpenVideo(std::nullopt);
    // Closing the video while the tab stays up leaves the chosen 4:5 alone; the next showing, with
    // no video open, goes back to 9:16.
    EXPECT_EQ(tab.aspect(), Video::Aspect::portrait);
    tab.hide();
    tab.show();
    EXPECT_EQ(tab.aspect(), Video::Aspect::vertical);
}

TEST_F(AskTabTest, TheIdeasLinkCountsTheWaitingIdeas) {
    const struct {
        std::optional<std::size_t> ideas;
        QString link;
    } cases[] = {{std::nullopt, QString()}, {0, QString()}, {1, QStringLiteral("1 idea waiting")},
                 {3, QStringLiteral("3 ideas waiting")}};
    for (const auto& each : cases) {
        editor.edit("Ideas", [&](Project& project) {
            // Having no list of ideas and having an empty one are different states of the project,
            // yet both must hide the link.
            project.ideas = each.ideas ? std::optional(std::vector<Idea>(*each.ideas)) : std::nullopt;
        });
        EXPECT_EQ(tab.ideasLink().isVisibleTo(&tab), !each.link.isEmpty());
        if (!each.link.isEmpty()) {
            EXPECT_EQ(tab.ideasLink().text(), each.link);
        }
    }
    // This relies on the last case above, with three ideas, having left the link visible.
    QTest::mouseClick(&tab.ideasLink(), Qt::LeftButton);
    EXPECT_EQ(editor.sidebar(), SidebarPick::of(SidebarPick::Kind::ideas));
}

}  // namespace
}  // namespace tarvi
