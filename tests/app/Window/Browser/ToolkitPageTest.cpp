/*
 * Checks the toolkit page through its widgets: kit cards that follow the picks and the open video,
 * a request composer that shows clip titles but copies tags, and suggestions drawn from a seed and
 * the current project. Tests change the editor and then read the page, or click and read the
 * harness's clipboard and the editor's toast. The tests after the fixture's own go below the
 * widgets: `TryPrompts::fill` collects what the project offers for each slot, and
 * `PromptIdeas::fill` puts that into a suggestion's template.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <limits>

#include "app/Support/EditorHarness.h"
#include "core/Format/RawValue.h"
#include "app/Window/Browser/BrowserTesting.h"
#include "app/Window/Browser/KitCard.h"
#include "app/Window/Browser/RequestComposer.h"
#include "app/Window/Browser/ToolkitPage.h"
#include "app/Window/Browser/TryPrompts.h"

namespace tarvi {
namespace {

class ToolkitPageTest : public testing::Test {
protected:
    ToolkitPageTest() {
        page = std::make_unique<ToolkitPage>(editor);
        page->resize(700, 900);
        page->show();
    }

    // Throws when no card shows the kit, so a lost card ends the test with a message instead of a
    // null reference.
    KitCard& card(KitId id) {
        for (KitCard* each : page->cards())
            if (each->kit().id == id) return *each;
        throw std::logic_error("no such kit");
    }
    Uuid clip(int index) const { return editor.project().clips.at(static_cast<std::size_t>(index)).id; }
    // The waiting line, or the run button's title.
    QString control(KitId id) {
        // A card without a run button gives an empty text. isHidden tells whether the button
        // itself was hidden, whatever the state of the widgets around it; when it is, the waiting
        // line stands in its place.
        KitCard& shown = card(id);
        if (!shown.runButton()) return {};
        return shown.runButton()->isHidden() ? shown.waitingLine()->text() : shown.runButton()->text();
    }
    QString copyHelp(KitId id) { return card(id).copyButton() ? card(id).copyButton()->toolTip() : QString(); }

    EditorHarness harness;
    Editor& editor = *harness.editor;
    // Declared last, so it is destroyed first, while the editor it was built on still exists.
    std::unique_ptr<ToolkitPage> page;
};

TEST_F(ToolkitPageTest, KitCardsFollowThePicksAndTheOpenVideo) {
    // Without an open video, the look and sound kits have to ask for one.
    editor.setOpenVideo(std::nullopt);
    struct Case {
        KitId kit;
        QString badge;
        QString control;
        QString copyHelpEnd;
    };
    // With nothing picked, transcribing waits for a pick while describing can run, because the
    // sample still has undescribed clips. An empty last column means the card must have no copy
    // button at all.
    const std::vector<Case> nothing{
        {KitId::transcribe, "App AI Only", "Pick clips first", ""},
        {KitId::describeClips, "", "Run…", "every clip"},
        {KitId::notesFromFrames, "App AI Only", "Not built yet", ""},
        {KitId::fixWords, "", "Not built yet", "every clip"},
        {KitId::ideas, "", "Open in Ask", "every clip"},
        {KitId::look, "", "Open a video first", "the open video"},
        {KitId::sound, "", "Open a video first", "the open video"},
        {KitId::makePlaybook, "MCP Only", "", "the library"},
    };
    for (const Case& each : nothing) {
        const KitCard& shown = card(each.kit);
        EXPECT_EQ(KitCard::badge(shown.kit()), each.badge);
        EXPECT_EQ(control(each.kit), each.control);
        // Kits not offered over MCP have no "Copy Prompt".
        if (each.copyHelpEnd.isEmpty())
            EXPECT_EQ(card(each.kit).copyButton(), nullptr) << rawValue(each.kit);
        else
            EXPECT_TRUE(copyHelp(each.kit).endsWith(each.copyHelpEnd))
                << rawValue(each.kit) << ": " << copyHelp(each.kit).toStdString();
    }

    // The random id belongs to no clip and is left out of the help text. The picks keep the order
    // they were made in, so C03 comes before C01.
    editor.setPickedClips({clip(2), Uuid::random(), clip(0)});
    editor.setOpenVideo(editor.project().videos[1].id);
    EXPECT_EQ(control(KitId::transcribe), QStringLiteral("Run…"));
    EXPECT_EQ(control(KitId::look), QStringLiteral("Run…"));
    EXPECT_EQ(copyHelp(KitId::fixWords), QStringLiteral("The request for Claude Desktop, about C03, C01"));
    EXPECT_EQ(copyHelp(KitId::sound), QStringLiteral("The request for Claude Desktop, about V2"));

    // What the tooltip names must also reach the copied request, again in the order of the picks.
    card(KitId::fixWords).copyButton()->click();
    EXPECT_TRUE(harness.ui.clipboard.back().contains(QStringLiteral("C03, C01")));
}

TEST_F(ToolkitPageTest, DescribeGoesOverEveryUndescribedClipWhenNothingIsPicked) {
    // Once every clip has a summary nothing is left to describe by default, so the kit waits for a
    // pick.
    editor.edit("Describe", [](Project& project) {
        for (Clip& each : project.clips) each.summary = Clip::Summary{.title = "Said"};
    });
    EXPECT_EQ(control(KitId::describeClips), QStringLiteral("Pick clips first"));
    // Holding a clip counts as choosing it: the kit can run again even though this clip is already
    // described.
    editor.hold(clip(1));
    EXPECT_EQ(control(KitId::describeClips), QStringLiteral("Run…"));
}

TEST_F(ToolkitPageTest, OpenInAskShowsTheAskTab) {
    card(KitId::ideas).runButton()->click();
    EXPECT_EQ(editor.inspectorTab(), InspectorTab::ask);
}

TEST_F(ToolkitPageTest, AFreshRequestWaitsForWords) {
    RequestComposer& composer = page->composer();
    EXPECT_FALSE(composer.text().placeholderText().isEmpty());
    EXPECT_TRUE(composer.clear().isHidden());
    EXPECT_FALSE(composer.copy().isEnabled());
    EXPECT_EQ(composer.copy().toolTip(), QStringLiteral("Write the request first"));

    // Text of nothing but blanks and line breaks counts as no request, so there is still nothing
    // to clear or copy.
    composer.text().setPlainText(QStringLiteral("  \n "));
    EXPECT_TRUE(composer.clear().isHidden());
    EXPECT_FALSE(composer.copy().isEnabled());
    BrowserTesting::savePicture(*page, QStringLiteral("toolkit"));
}

TEST_F(ToolkitPageTest, ClipsOfOneTitlePutInAreToldApartAndCopiedAsTags) {
    // Clips 0 and 2 share a title, so the title alone can't tell which clip a name in the request
    // means.
    editor.edit("Names", [](Project& project) {
        project.clips[0].summary = Clip::Summary{.title = "Intro"};
        project.clips[2].summary = Clip::Summary{.title = "Intro"};
    });
    editor.setPickedClips({clip(0), clip(2)});
    RequestComposer& composer = page->composer();
    composer.text().setPlainText(QStringLiteral("Join"));
    QMenu menu;
    composer.fillPutIn(menu);
    ASSERT_FALSE(menu.actions().isEmpty());
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Picked Clips (2)"));
    menu.actions()[0]->trigger();
    // The first “Intro” stays bare and the second gets its tag added to tell them apart. The
    // missing space after "Join" is put in as well.
    EXPECT_EQ(composer.text().toPlainText().toStdString(), "Join “Intro”, “Intro” (C03)");
    composer.copy().click();
    // Each name is exchanged for the tag of its own clip: “Intro” becomes C01 and “Intro” (C03)
    // becomes C03.
    EXPECT_EQ(harness.ui.clipboard.back(), QStringLiteral("Join C01, C03"));
    EXPECT_EQ(editor.toast(), QStringLiteral("Copied: paste it into an AI app with Tarvi connected"));
    EXPECT_FALSE(composer.clear().isHidden());
    BrowserTesting::savePicture(*page, QStringLiteral("toolkit-written"));

    // Leaving the page and coming back starts an empty request.
    page = std::make_unique<ToolkitPage>(editor);
    EXPECT_TRUE(page->request().text.empty());
    EXPECT_TRUE(page->composer().text().toPlainText().isEmpty());
}

// The submenu of a "Put In" menu with the title, or nothing.
QMenu* submenu(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions())
        if (action->menu() && action->text() == title) return action->menu();
    // Callers check for null before they look inside the submenu.
    return nullptr;
}

// The items' texts, joined by "|".
std::string texts(const QMenu& menu) {
    QStringList all;
    for (QAction* action : menu.actions()) all << action->text();
    return all.join('|').toStdString();
}

TEST_F(ToolkitPageTest, FavouriteClipsListsOnlyClipsRatedOneInProjectOrder) {
    // Clip 1 is rated −1, which must keep it out of the favourites just as no rating would.
    editor.edit("Rate", [](Project& project) {
        project.clips[0].rating = 1;
        project.clips[0].summary = Clip::Summary{.title = "Intro"};
        project.clips[1].rating = -1;
        project.clips[2].rating = 1;
        project.clips[2].summary = Clip::Summary{.title = "Outro"};
    });
    editor.setOpenVideo(std::nullopt);
    RequestComposer& composer = page->composer();
    QMenu menu;
    composer.fillPutIn(menu);
    // Nothing picked, held or open: the menu starts with the divider.
    ASSERT_FALSE(menu.actions().isEmpty());
    EXPECT_TRUE(menu.actions()[0]->isSeparator());
    ASSERT_NE(submenu(menu, "Videos"), nullptr);
    EXPECT_EQ(texts(*submenu(menu, "Videos")), "V1 Video 1|V2 Video 2");
    QMenu* favourites = submenu(menu, "Favourite Clips");
    ASSERT_NE(favourites, nullptr);
    EXPECT_EQ(texts(*favourites), "C01 Intro|C03 Outro");

    // Item 1 is C03, the second favourite, although it is the third clip of the project.
    favourites->actions()[1]->trigger();
    // The request was empty, so nothing is put before the name, and the title is unique, so no tag
    // follows it.
    EXPECT_EQ(composer.text().toPlainText().toStdString(), "“Outro”");
    composer.copy().click();
    EXPECT_EQ(harness.ui.clipboard.back(), QStringLiteral("C03"));

    // With no favourite the submenu is there, empty.
    editor.edit("Unrate", [](Project& project) {
        // Clears the rating altogether, so that neither favourites nor rejected clips remain.
        for (Clip& clip : project.clips) clip.rating.reset();
    });
    // The menu doesn't follow the project by itself and is filled again. `submenu` returns the
    // first match, so a list left over from the first filling would be found here and fail the
    // check. The older `favourites` pointer is not used again.
    composer.fillPutIn(menu);
    ASSERT_NE(submenu(menu, "Favourite Clips"), nullptr);
    EXPECT_TRUE(submenu(menu, "Favourite Clips")->actions().isEmpty());
}

TEST_F(ToolkitPageTest, ANamePutInAndTypedAgainByHandIsCopiedAsItsTagBothTimes) {
    editor.edit("Name", [](Project& project) { project.clips[0].summary = Clip::Summary{.title = "Intro"}; });
    editor.setPickedClips({clip(0)});
    RequestComposer& composer = page->composer();
    QTest::keyClicks(&composer.text(), QStringLiteral("Open with"));
    QMenu menu;
    composer.fillPutIn(menu);
    ASSERT_EQ(menu.actions()[0]->text().toStdString(), "Picked Clips (1)");
    menu.actions()[0]->trigger();
    // Typing goes on after the name just put in (QTest types ASCII only: the quotes are pasted).
    composer.text().insertPlainText(QStringLiteral(", end with “Intro” and skip “Intro ”"));
    EXPECT_EQ(composer.text().toPlainText().toStdString(), "Open with “Intro”, end with “Intro” and skip “Intro ”");
    // The tooltip previews the text to be copied. “Intro” becomes C01 in both places, the one put
    // in and the one written by hand, while “Intro ” with a blank before the closing quote is not
    // that name and stays as written.
    EXPECT_EQ(composer.copy().toolTip().toStdString(), "Open with C01, end with C01 and skip “Intro ”");
    composer.copy().click();
    // A second copy gives the same text, as copying doesn't alter the request.
    composer.copy().click();
    ASSERT_EQ(harness.ui.clipboard.size(), 2u);
    EXPECT_EQ(harness.ui.clipboard[0].toStdString(), "Open with C01, end with C01 and skip “Intro ”");
    EXPECT_EQ(harness.ui.clipboard[1], harness.ui.clipboard[0]);
    // The request itself keeps the names; tags appear only in what is copied.
    EXPECT_EQ(page->request().text, composer.text().toPlainText().toStdString());
}

TEST_F(ToolkitPageTest, SuggestionsFollowTheSeedAndReplaceTheRequest) {
    // Two boxes with the same seed and project must agree, so a seed is enough to bring a set of
    // suggestions back.
    TryPrompts one(editor, [](const std::string&) {}, 42);
    TryPrompts two(editor, [](const std::string&) {}, 42);
    EXPECT_EQ(one.suggestions(), two.suggestions());
    EXPECT_EQ(one.suggestions().size(), 3u);

    // Starts at the largest seed, so that asking for three others steps past the end and wraps
    // round to 0, giving the same set as a box that began at 0.
    TryPrompts last(editor, [](const std::string&) {}, std::numeric_limits<std::uint64_t>::max());
    last.threeOthers();
    EXPECT_EQ(last.seed(), 0u);
    TryPrompts zero(editor, [](const std::string&) {}, std::uint64_t{0});
    EXPECT_EQ(last.suggestions(), zero.suggestions());

    TryPrompts& shown = page->prompts();
    // Words already in the box show that a clicked suggestion replaces the request instead of
    // being added to it.
    page->composer().text().setPlainText(QStringLiteral("Something else"));
    QWidget* text = shown.textButton(0);
    QTest::mouseClick(text, Qt::LeftButton);
    EXPECT_EQ(page->request().text, shown.suggestions()[0]);
    EXPECT_TRUE(page->request().named.empty());
    EXPECT_EQ(page->composer().text().toPlainText().toStdString(), shown.suggestions()[0]);
}

TEST_F(ToolkitPageTest, ASuggestionIsReachedByTabAndReturnPutsItInTheRequest) {
    TryPrompts& shown = page->prompts();
    ASSERT_GE(shown.suggestions().size(), 2u);
    page->composer().text().setPlainText(QStringLiteral("Something else"));
    QWidget* text = shown.textButton(1);
    // The policy is masked because it may hold more than Tab, such as focus by click; only the Tab
    // bit matters here.
    EXPECT_EQ(text->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << "Tab passes the suggestion by";
    // The key goes straight to the widget, so this checks what Return does, and the line above
    // checks that Tab can get there.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(page->request().text, shown.suggestions()[1]);
}

TEST_F(ToolkitPageTest, ASuggestionsCopyButtonCopiesItAsShownAndLeavesTheRequest) {
    page->composer().text().setPlainText(QStringLiteral("My own words"));
    // A copy taken before the click, so that any change to the request, not only to its text,
    // shows in the comparison.
    const PromptDraft before = page->request();
    TryPrompts& shown = page->prompts();
    ASSERT_GE(shown.suggestions().size(), 2u);
    // Kept by value, so the check at the end also notices if copying drew new suggestions.
    const std::string second = shown.suggestions()[1];
    QTest::mouseClick(shown.copyButton(1), Qt::LeftButton);
    ASSERT_EQ(harness.ui.clipboard.size(), 1u);
    EXPECT_EQ(harness.ui.clipboard.back().toStdString(), second);
    EXPECT_EQ(editor.toast(), QStringLiteral("Copied: paste it into an AI app with Tarvi connected"));
    EXPECT_EQ(page->request(), before);
    EXPECT_EQ(shown.suggestions()[1], second);
}

TEST(TryPromptsSlots, APickedSetComesFirstAndRejectedClipsAreNeverDrawn) {
    Project project = smallProject();
    // C02 is the rejected clip. It has to be absent from the clip slot below, while its source,
    // footage-1.mov, is still offered.
    project.clips[1].rating = -1;
    EditorHarness harness(project);
    Editor& editor = *harness.editor;
    editor.setOpenVideo(std::nullopt);
    editor.hold(editor.project().clips[2].id);
    // The held clip C03 fills the picked clip, and its source fills the picked source. The picked
    // video stays empty because none is open.
    const PromptIdeas::Slots held = TryPrompts::fill(editor);
    EXPECT_EQ(held.pickedClip, "C03");
    EXPECT_EQ(held.pickedSource, "footage-0.mov");
    EXPECT_EQ(held.clips, (std::vector<std::string>{"C01", "C03"}));
    EXPECT_EQ(held.sources, (std::vector<std::string>{"footage-0.mov", "footage-1.mov"}));
    EXPECT_EQ(held.pickedVideo, std::nullopt);
}

// Footage-0 says three lines inside C01 and has two notes inside C03, where nothing is said;
// footage-1 says one line and has one note inside C02; a third source has no clips.
Project saidAndNoted() {
    Project project = smallProject();
    Transcript first;
    // The starts 5, 1 and 3 put the lines into the transcript out of time order. The tests compare
    // only their tags, C01.01 to C01.03.
    for (double start : {5.0, 1.0, 3.0}) first.lines.push_back(Line{.start = start, .end = start + 1, .text = "said"});
    for (double start : {21.0, 24.0}) first.notes.push_back(Note{.start = start, .end = start + 1, .text = "seen"});
    project.transcripts.emplace(project.sources[0].id, first);
    Transcript second;
    second.lines.push_back(Line{.start = 11, .end = 12, .text = "said"});
    second.notes.push_back(Note{.start = 13, .end = 14, .text = "seen"});
    project.transcripts.emplace(project.sources[1].id, second);
    // Serves the case of a sidebar scope that has no clip to take lines from.
    project.sources.push_back(Source{.path = "/nowhere/empty.mov", .length = 60});
    return project;
}

// The line slot holds the lines of the held clip, or else of the first clip in the sidebar's
// scope, and never its notes.
TEST(TryPromptsSlots, TheLineSlotHoldsTheClipsLinesAndNeverItsNotes) {
    const Project project = saidAndNoted();
    EditorHarness harness(project);
    Editor& editor = *harness.editor;
    const auto& clips = project.clips;
    using Lines = std::vector<std::string>;
    // Each case names the held clip, the sidebar's scope and the line tags expected from the two
    // together.
    const struct {
        std::optional<Uuid> held;
        SidebarPick sidebar;
        Lines lines;
    } cases[] = {
        // Lines and no notes.
        {clips[0].id, SidebarPick{}, {"C01.01", "C01.02", "C01.03"}},
        // Notes and no lines.
        {clips[2].id, SidebarPick{}, {}},
        // Both: only the line.
        {clips[1].id, SidebarPick{}, {"C02.01"}},
        // The held clip wins over the sidebar's source.
        {clips[2].id, SidebarPick::ofSource(project.sources[1].id), {}},
        // Nothing held: the first clip of the sidebar's source, else of the project.
        {std::nullopt, SidebarPick::ofSource(project.sources[1].id), {"C02.01"}},
        {std::nullopt, SidebarPick{}, {"C01.01", "C01.02", "C01.03"}},
        {std::nullopt, SidebarPick::ofSource(project.sources[2].id), {}},
    };
    for (const auto& each : cases) {
        // Both settings are made for every case, so nothing carries over from the case before.
        editor.setSidebar(each.sidebar);
        editor.setHeldClip(each.held);
        EXPECT_EQ(TryPrompts::fill(editor).lines, each.lines)
            << (each.held ? editor.clip(*each.held)->tag() : "nothing held");
    }
}

// The suggestions are drawn from the project as it is now: a change of it (an assistant's edit,
// an undo, new footage or a transcript coming in) shows at once, as a box made afresh with the
// same seed shows it, with nothing picked, held or opened meanwhile.
TEST(TryPromptsFollow, AChangeOfTheProjectShowsAtOnce) {
    // Changes the project four times and after each compares long-lived boxes with new ones.
    EditorHarness harness;
    Editor& editor = *harness.editor;
    editor.setOpenVideo(std::nullopt);
    editor.setHeldClip(std::nullopt);
    const auto none = [](const std::string&) {};
    // Enough seeds that each change below shows in some box's suggestions.
    std::vector<std::unique_ptr<TryPrompts>> boxes;
    // Made once, before the first edit, so that they have to take in every later change
    // themselves.
    for (std::uint64_t seed = 0; seed < 48; ++seed) boxes.push_back(std::make_unique<TryPrompts>(editor, none, seed));
    // True when at least one box mentions the text in one of its suggestions.
    const auto named = [&](const std::string& text) {
        for (const auto& box : boxes)
            for (const std::string& suggestion : box->suggestions())
                if (suggestion.find(text) != std::string::npos) return true;
        return false;
    };
    // Builds a new box with the same seed on the present project; a box still showing older
    // suggestions would differ from it.
    const auto expectCurrent = [&](const std::string& change) {
        for (const auto& box : boxes)
            EXPECT_EQ(box->suggestions(), TryPrompts(editor, none, box->seed()).suggestions())
                << change << ", seed " << box->seed();
    };

    // Copied by value, because the edit removes the video while its tag is still needed
    // afterwards.
    const Video gone = editor.project().videos.at(1);
    // Without this, the check after the deletion could pass merely because no box had ever named
    // the video.
    ASSERT_TRUE(named(gone.tag()));
    editor.edit("Delete Video", [&](Project& project) { project.videos.pop_back(); });
    EXPECT_FALSE(named(gone.tag()));
    expectCurrent("a video deleted");

    // Index 2 has to be the last clip, since pop_back is what removes it.
    const Clip deleted = editor.project().clips.at(2);
    ASSERT_TRUE(named(deleted.tag()));
    editor.edit("Delete Clip", [&](Project& project) { project.clips.pop_back(); });
    EXPECT_FALSE(named(deleted.tag()));
    expectCurrent("a clip deleted");

    // The new source has no clips, yet suggestions can name it by its file name.
    editor.edit("Add Footage", [](Project& project) {
        project.sources.push_back(Source{.path = "/nowhere/new-footage.mov", .length = 30});
    });
    EXPECT_TRUE(named("new-footage.mov"));
    expectCurrent("footage added");

    // The line slot is filled from the project's first clip when nothing is held.
    const Clip first = editor.project().clips.at(0);
    editor.edit("Transcribe", [&](Project& project) {
        Transcript said;
        said.lines.push_back(Line{.start = first.start + 1, .end = first.start + 2, .text = "said"});
        project.transcripts.insert_or_assign(first.source, said);
    });
    EXPECT_TRUE(named(first.tag() + ".01"));
    expectCurrent("a transcript added");
}

// A suggestion about a line is made exactly when the slot has a line to put in it.
TEST(TryPromptsSlots, ALineSuggestionNamesALineOfTheHeldClip) {
    const Project project = saidAndNoted();
    EditorHarness harness(project);
    Editor& editor = *harness.editor;
    // Takes the first template with a line placeholder, so the test doesn't depend on that
    // template's wording or place in the list.
    const auto about = std::ranges::find_if(PromptIdeas::all, [](std::string_view each) {
        return each.find("{line}") != std::string_view::npos;
    });
    ASSERT_NE(about, PromptIdeas::all.end());
    // The fixed words before the placeholder, which a filled suggestion must begin with.
    const std::string before(about->substr(0, about->find("{line}")));

    editor.hold(project.clips[0].id);
    SeededRandom random(7);
    const auto lined = PromptIdeas::fill(*about, TryPrompts::fill(editor), random);
    ASSERT_TRUE(lined);
    // Which of the three lines is drawn depends on the random numbers, so only the part common to
    // C01.01, C01.02 and C01.03 is compared.
    EXPECT_TRUE(lined->starts_with(before + "C01.0")) << *lined;

    // C03 has two notes but no lines, so its line slot is empty and filling gives no suggestion
    // instead of one with a gap.
    editor.hold(project.clips[2].id);
    EXPECT_EQ(PromptIdeas::fill(*about, TryPrompts::fill(editor), random), std::nullopt);
}

}  // namespace
}  // namespace tarvi
