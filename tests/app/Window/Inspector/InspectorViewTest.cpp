/*
 * Checks how the inspector view chooses its tabs and words its headings as the editor's state
 * changes. The tests set that state on an editor made from a small fixed project (what is
 * inspected, held, picked or open) and then read the view's heading functions, which return a
 * title and an optional length in seconds. Two tests at the start need no editor: they pin down
 * how long names are shortened in quotes and how lengths are written. Most heading tests run
 * through a table of cases on one view, so a case also shows that the heading follows from the
 * state before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QDir>
#include <QFileInfo>

#include "app/Support/EditorHarness.h"
#include "app/Window/Controls/IconButton.h"
#include "app/Window/Inspector/InspectorView.h"
#include "app/Window/Inspector/LengthText.h"
#include "support/RunTarvi.h"

namespace tarvi {

// GoogleTest finds this by the namespace of the heading's class, so it stands in tarvi and not in
// the unnamed namespace below. A failed comparison then prints, for example, "2 Clips", 52.5 s
// instead of raw bytes.
void PrintTo(const InspectorView::Heading& heading, std::ostream* out) {
    *out << '"' << heading.title.toStdString() << '"';
    if (heading.length) *out << ", " << *heading.length << " s";
}

namespace {

using Heading = InspectorView::Heading;

// One file source "stream.mp4" with clips of 12.5 s, 40 s and 22.5 s (C07, C08, C09), and one
// video "Launch" of a cut inside the first clip and a cut outside every clip.
struct Fixture {
    Project project;
    Uuid source;
    std::vector<Uuid> clips;
    Uuid video;
    Uuid insideCut;
    Uuid looseCut;

    Fixture() {
        SourceGroup group;
        group.name = "Footage";
        project.groups.push_back(group);
        Source file;
        file.group = group.id;
        file.path = "/footage/stream.mp4";
        file.length = 600;
        source = file.id;
        project.sources.push_back(file);
        const std::vector<std::pair<double, double>> spans{{0, 12.5}, {100, 140}, {200, 222.5}};
        for (std::size_t i = 0; i < spans.size(); ++i) {
            Clip clip;
            // The numbers run 7, 8, 9, which the headings show as C07, C08 and C09.
            clip.number = static_cast<std::int64_t>(7 + i);
            clip.source = source;
            clip.start = spans[i].first;
            clip.end = spans[i].second;
            clips.push_back(clip.id);
            project.clips.push_back(clip);
        }
        // Kept equal to the highest clip number given out above.
        project.lastClip = 9;
        Video launch;
        launch.number = 1;
        launch.title = "Launch";
        // Five seconds within the first clip's 0 to 12.5, so the cut can be named after that clip.
        Cut inside{.source = source, .start = 5, .end = 10};
        // Four seconds from 300 on, past the end of the last clip at 222.5, so no clip can lend it
        // a name.
        Cut loose{.source = source, .start = 300, .end = 304};
        insideCut = inside.id;
        looseCut = loose.id;
        launch.cuts = {inside, loose};
        launch.look = Look();
        video = launch.id;
        project.videos.push_back(launch);
    }
};

class InspectorViewTest : public testing::Test {
protected:
    // The order of these members matters: the harness is made from the fixture's project, the
    // editor is the harness's, and the view listens to the editor. They are destroyed the other
    // way round, the view first.
    Fixture fixture;
    EditorHarness harness{fixture.project};
    Editor& editor = *harness.editor;
    InspectorView view{editor};

    // The tabs come in the order of the list written here, which the expected lists must follow.
    std::vector<InspectorTab> offered() const {
        std::vector<InspectorTab> tabs;
        for (InspectorTab tab : {InspectorTab::inspector, InspectorTab::transcript, InspectorTab::captions,
                                 InspectorTab::ask, InspectorTab::mcp})
            if (view.shows(tab)) tabs.push_back(tab);
        return tabs;
    }
    // Counts the buttons really left showing in the strip, as a check on offered(), which only
    // asks the view. The view need not be on screen for it.
    int visibleButtons() const {
        int count = 0;
        for (IconButton* button : view.strip().buttons()) count += button->isVisibleTo(&view) ? 1 : 0;
        return count;
    }
};

TEST(InspectorQuoted, TrimsAndCutsByCharacters) {
    const QString forty(40, u'a');
    const QString twentyEight(28, u'b');
    // Four flags of two scalars each, then a letter: nine characters of 17 UTF-16 units.
    const QString flags = QStringLiteral("🇫🇮🇫🇮🇫🇮🇫🇮x");
    // The ellipsis counts towards the limit, the quotation marks do not: forty letters at 28
    // become 27 letters and the ellipsis, while exactly 28 letters stay whole. Each flag counts as
    // one, so the flags and the letter fit in 5, and a limit of 4 leaves three flags and the
    // ellipsis.
    const struct {
        QString text;
        int most;
        QString quoted;
    } cases[] = {
        {forty, 28, u'“' + QString(27, u'a') + u'…' + u'”'},
        {twentyEight, 28, u'“' + twentyEight + u'”'},
        {QStringLiteral("  Launch day \n"), 28, QStringLiteral("“Launch day”")},
        {QString(), 28, QStringLiteral("“”")},
        {flags, 5, u'“' + flags + u'”'},
        {flags, 4, QStringLiteral("“🇫🇮🇫🇮🇫🇮…”")},
        // One character of a letter and a million and a half marks is cut inside, as no real one is.
        {u'e' + QString(1'500'000, QChar(0x0301)), 28, QStringLiteral("“e") + QString(61, QChar(0x0301)) + QStringLiteral("…”")},
    };
    for (const auto& each : cases) EXPECT_EQ(InspectorView::quoted(each.text, each.most), each.quoted) << each.text.toStdString();
}

TEST(InspectorLengthText, SecondsBelowAMinuteElseClock) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The form is chosen before rounding: 59.96 is below 60 and so reads "60.0 s", while 60 itself
    // reads "1:00". Hours appear when needed, as 108000 / 3600 = 30 gives "30:00:00". Values that
    // are not finite, or far too large for a clock, give a dash.
    const std::pair<double, const char*> cases[] = {
        {52.5, "52.5 s"}, {0, "0.0 s"},    {59.96, "60.0 s"}, {60, "1:00"},
        {75, "1:15"},     {infinity, "—"}, {-infinity, "—"},  {std::nan(""), "—"},
        {1e308, "—"},     {108000, "30:00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(lengthText(seconds), QString::fromUtf8(text)) << seconds;
}

TEST_F(InspectorViewTest, StripOffersTabsByWhatIsInspected) {
    editor.setInspecting(Inspecting::timeline);
    // Captions belong to the timeline and the transcript to the browser; the other three tabs are
    // offered on both sides, which makes four either way.
    EXPECT_EQ(offered(), (std::vector{InspectorTab::inspector, InspectorTab::captions, InspectorTab::ask, InspectorTab::mcp}));
    EXPECT_EQ(visibleButtons(), 4);
    editor.setInspecting(Inspecting::browser);
    EXPECT_EQ(offered(), (std::vector{InspectorTab::inspector, InspectorTab::transcript, InspectorTab::ask, InspectorTab::mcp}));
    EXPECT_EQ(visibleButtons(), 4);
}

TEST_F(InspectorViewTest, HiddenTabFallsBackOnlyWhenInspectingChanges) {
    editor.setInspecting(Inspecting::browser);
    editor.setInspectorTab(InspectorTab::transcript);
    // The timeline does not offer the transcript, so the change of side itself moves the choice to
    // the inspector tab.
    editor.setInspecting(Inspecting::timeline);
    EXPECT_EQ(editor.inspectorTab(), InspectorTab::inspector);

    editor.setInspectorTab(InspectorTab::captions);
    editor.setInspecting(Inspecting::browser);
    EXPECT_EQ(editor.inspectorTab(), InspectorTab::inspector);

    // Chosen by other code while the inspected side stays: kept, and its page shown.
    editor.setInspectorTab(InspectorTab::captions);
    EXPECT_EQ(editor.inspectorTab(), InspectorTab::captions);
    EXPECT_TRUE(view.page(InspectorTab::captions).isVisibleTo(&view));

    // A tab the new side shows stays.
    editor.setInspectorTab(InspectorTab::ask);
    editor.setInspecting(Inspecting::timeline);
    EXPECT_EQ(editor.inspectorTab(), InspectorTab::ask);
}

TEST_F(InspectorViewTest, BrowserHeadings) {
    editor.setInspecting(Inspecting::browser);
    // An id that no clip of the project has, as a picked clip would leave behind once it is gone.
    const Uuid gone = Uuid::random();
    const auto& c = fixture.clips;
    // Two or more live picked clips are counted and their lengths added: 12.5 + 40 = 52.5, and
    // with 22.5 more 75. With fewer the held clip is named, and with nothing held there is no
    // heading.
    const struct {
        std::vector<Uuid> picked;
        std::optional<Uuid> held;
        std::optional<Heading> heading;
    } cases[] = {
        {{c[0], c[1]}, std::nullopt, Heading{"2 Clips", 52.5}},
        {{c[0], c[1], c[2]}, std::nullopt, Heading{"3 Clips", 75}},
        // One live clip among the picked ids: the held clip decides.
        {{gone, c[1]}, c[0], Heading{"Clip C07 of “stream.mp4”", 12.5}},
        {{}, std::nullopt, std::nullopt},
    };
    for (const auto& each : cases) {
        // Set in each round, also to nothing, so that the clip held in one case cannot decide the
        // next.
        editor.setHeldClip(each.held);
        editor.setPickedClips(each.picked);
        EXPECT_EQ(view.browserHeading(), each.heading);
    }
}

TEST_F(InspectorViewTest, HeldClipOfAMissingSourceAndHeldSource) {
    Project project = fixture.project;
    // The clips stay and still point to the source that is taken out, so the heading has a clip
    // number and a length but no file name.
    project.sources.clear();
    EditorHarness missing(project);
    InspectorView other(*missing.editor);
    missing.editor->setHeldClip(fixture.clips[0]);
    EXPECT_EQ(other.browserHeading(), (Heading{"Clip C07 of “Missing”", 12.5}));

    editor.setHeldSource(fixture.source);
    // A held source is headed by its whole length of 600 s, not by the lengths of its clips.
    EXPECT_EQ(view.browserHeading(), (Heading{"Source Video “stream.mp4”", 600}));
}

TEST_F(InspectorViewTest, TimelineHeadings) {
    editor.setOpenVideo(std::nullopt);
    EXPECT_EQ(view.timelineHeading(), (Heading{"Inspector", std::nullopt}));
    editor.setOpenVideo(fixture.video);
    // A cut's heading gives the cut's own length: 5 for 5 to 10, not the 12.5 of the clip around
    // it. The loose cut is named by its place in the video, the second. With no pick the video's
    // cuts are added up, 5 + 4 = 9. An unknown caption keeps its kind with empty quotes, while an
    // unknown shot falls back to the video.
    const struct {
        std::optional<Pick> pick;
        Heading heading;
    } cases[] = {
        {std::nullopt, {"Video “Launch”", 9}},
        {Pick::cut(fixture.insideCut), {"Clip C07 of “Launch”", 5}},
        {Pick::cut(fixture.looseCut), {"Cut 2 of “Launch”", 4}},
        {Pick::caption(Uuid::random()), {"Caption “” of “Launch”", std::nullopt}},
        {Pick::shot(Uuid::random()), {"Video “Launch”", 9}},
    };
    for (const auto& each : cases) {
        editor.setPicked(each.pick);
        EXPECT_EQ(view.timelineHeading(), each.heading);
    }
}

// A clip with a title of its own, by a name or by a description, is named by it in quotes.
TEST_F(InspectorViewTest, ClipsWithATitleAreNamedByIt) {
    // The change goes through the editor with the view already made, so the headings below have to
    // come from the changed project.
    editor.apply([&](Project& project) {
        project.clips[0].summary = Clip::Summary{.title = "Morning walk"};
        project.clips[1].name = "Intro";
        project.clips[2].summary = Clip::Summary{.title = "A walk along the river at dawn, slowly"};
    });
    editor.setInspecting(Inspecting::browser);
    // A title from a description replaces the number, whereas a name keeps it behind a dot, as in
    // "Intro · C08". The long title is cut to 27 characters and an ellipsis, the limit of 28.
    const struct {
        std::size_t clip;
        Heading heading;
    } held[] = {
        {0, {"Clip “Morning walk” of “stream.mp4”", 12.5}},
        {1, {"Clip “Intro · C08” of “stream.mp4”", 40}},
        {2, {"Clip “A walk along the river at d…” of “stream.mp4”", 22.5}},
    };
    for (const auto& each : held) {
        editor.setHeldClip(fixture.clips[each.clip]);
        EXPECT_EQ(view.browserHeading(), each.heading);
    }
    editor.setOpenVideo(fixture.video);
    editor.setPicked(Pick::cut(fixture.insideCut));
    // The cut takes the title of the clip it lies in, but keeps its own length of 5 s.
    EXPECT_EQ(view.timelineHeading(), (Heading{"Clip “Morning walk” of “Launch”", 5}));
}

// The items of the open video's look and its generated cuts, each named by its kind and its own
// name; a pick that finds nothing names the video.
TEST_F(InspectorViewTest, TimelineHeadingsOfLookItemsAndGeneratedCuts) {
    Look look;
    const Uuid source = fixture.source;
    // The layout says face but the playbook is the wide one: the heading must follow the playbook.
    // The shot with a playbook that cannot be found is named by its layout instead.
    const Shot wide{.source = source, .at = 1, .layout = Shot::Layout::face, .playbook = "stock.layout.wide"};
    const Shot face{.source = source, .at = 2, .layout = Shot::Layout::face};
    const Shot lostBook{.source = source, .at = 3, .layout = Shot::Layout::content, .playbook = "gone.layout"};
    look.shots = {wide, face, lostBook};
    const Overlay hearts{.playbook = "stock.hearts", .version = 1, .source = source, .at = 1, .length = 3};
    const Overlay lostCard{.playbook = "gone.card", .version = 1, .source = source, .at = 2, .length = 2.5};
    look.overlays = {hearts, lostCard};
    const SoundCue pop{.file = "/sounds/Pop.wav", .source = source, .at = 1, .length = 1.5};
    // Only the last extension is dropped from the name, so ".v2" stays. Without a length of its
    // own the song gets a heading without one.
    const SoundCue song{.file = "media/Slow Morning.v2.mp3", .source = source, .at = 0};
    look.sounds = {pop};
    look.music = {song};
    // Makes a cut that starts at 0, so its end is its length, with a random source that is not in
    // the project.
    const auto generated = [](const std::string& playbook, std::optional<std::map<std::string, std::string>> values,
                              double length) {
        return Cut{.source = Uuid::random(), .start = 0, .end = length,
                   .generator = Generator{.playbook = playbook, .version = 1, .values = std::move(values)}};
    };
    // One cut with a title to be trimmed, one whose playbook cannot be found, and two without a
    // title value: the first of these has no values at all, the second only a colour. The last
    // three are therefore named by their number.
    const std::vector<Cut> cuts{
        generated("stock.generator.title", std::map<std::string, std::string>{{"title", "  Big News "}}, 3),
        generated("gone.generator", std::nullopt, 2),
        generated("stock.generator.title", std::map<std::string, std::string>{}, 1),
        generated("stock.generator.title", std::map<std::string, std::string>{{"colour", "FF0000"}}, 1),
    };
    Transcript said;
    const Line hello{.start = 1, .end = 2, .text = " Hello there "};
    said.lines = {hello};
    editor.apply([&](Project& project) {
        Video& video = project.videos[0];
        video.look = look;
        // Added behind the two cuts of the fixture, so these are cuts 3 to 6 of the video, the
        // numbers the headings show.
        video.cuts.insert(video.cuts.end(), cuts.begin(), cuts.end());
        project.transcripts.emplace(source, said);
    });
    editor.setOpenVideo(fixture.video);
    // The lengths of the six cuts, 16 s together, for the picks that find nothing.
    const Heading wholeVideo{"Video “Launch”", 5 + 4 + 3 + 2 + 1 + 1};
    // The last two picks find nothing: one asks for an overlay with the id of a sound, the other
    // for an id that is nowhere.
    const struct {
        Pick pick;
        Heading heading;
    } cases[] = {
        {Pick::shot(wide.id), {"Shot “Wide” of “Launch”", std::nullopt}},
        {Pick::shot(face.id), {"Shot “Face” of “Launch”", std::nullopt}},
        {Pick::shot(lostBook.id), {"Shot “Content” of “Launch”", std::nullopt}},
        {Pick::overlay(hearts.id), {"Overlay “Hearts” of “Launch”", 3}},
        {Pick::overlay(lostCard.id), {"Overlay “gone.card” of “Launch”", 2.5}},
        // Either kind of pick finds either kind of cue; where the cue lies names it.
        {Pick::sound(pop.id), {"Sound “Pop” of “Launch”", 1.5}},
        {Pick::music(pop.id), {"Sound “Pop” of “Launch”", 1.5}},
        {Pick::music(song.id), {"Song “Slow Morning.v2” of “Launch”", std::nullopt}},
        {Pick::sound(song.id), {"Song “Slow Morning.v2” of “Launch”", std::nullopt}},
        {Pick::caption(hello.id, 0), {"Caption “Hello there” of “Launch”", std::nullopt}},
        {Pick::cut(cuts[0].id), {"Title Card “Big News” of “Launch”", 3}},
        {Pick::cut(cuts[1].id), {"Generator 4 of “Launch”", 2}},
        {Pick::cut(cuts[2].id), {"Title Card 5 of “Launch”", 1}},
        {Pick::cut(cuts[3].id), {"Title Card 6 of “Launch”", 1}},
        {Pick::overlay(pop.id), wholeVideo},
        {Pick::sound(Uuid::random()), wholeVideo},
    };
    for (const auto& each : cases) {
        editor.setPicked(each.pick);
        EXPECT_EQ(view.timelineHeading(), each.heading);
    }
}

TEST_F(InspectorViewTest, TheTranscriptTabIsHeadedByTheLoadedSourcesFileName) {
    // The file is taken as present, so that the source viewer loads it.
    editor.setMissing({});
    editor.setInspecting(Inspecting::browser);
    editor.setInspectorTab(InspectorTab::transcript);
    // With no source loaded the tab is headed by its own name.
    EXPECT_EQ(view.heading(), (Heading{"Transcript", std::nullopt}));
    editor.hold(fixture.clips[1]);
    EXPECT_EQ(view.heading(), (Heading{"stream.mp4", std::nullopt}));
}

TEST_F(InspectorViewTest, HeaderShowsTheSelectedTabsHeading) {
    editor.setInspecting(Inspecting::browser);
    editor.setHeldClip(std::nullopt);
    editor.setOpenVideo(std::nullopt);
    // With nothing held, picked or open, the header still needs a title and uses the plain one.
    EXPECT_EQ(view.heading(), (Heading{"Inspector", std::nullopt}));
    editor.setPickedClips({fixture.clips[0], fixture.clips[1]});
    EXPECT_EQ(view.heading(), (Heading{"2 Clips", 52.5}));
    // The clips stay picked while the tab changes, so these headings depend on the tab alone.
    editor.setInspectorTab(InspectorTab::ask);
    EXPECT_EQ(view.heading(), (Heading{"Ask", std::nullopt}));
    editor.setInspectorTab(InspectorTab::transcript);
    EXPECT_EQ(view.heading(), (Heading{"Transcript", std::nullopt}));

    view.resize(360, 300);
    const QString folder = QFileInfo(QString::fromStdString(tarviBinary())).absolutePath() + "/pictures/inspector";
    QDir().mkpath(folder);
    // Back to the inspector tab first, so that the picture shows the two picked clips. It is for
    // looking at; no check rests on it.
    editor.setInspectorTab(InspectorTab::inspector);
    view.grab().save(folder + "/two-clips.png");
}

}  // namespace
}  // namespace tarvi
