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
            clip.number = static_cast<std::int64_t>(7 + i);
            clip.source = source;
            clip.start = spans[i].first;
            clip.end = spans[i].second;
            clips.push_back(clip.id);
            project.clips.push_back(clip);
        }
        project.lastClip = 9;
        Video launch;
        launch.number = 1;
        launch.title = "Launch";
        Cut inside{.source = source, .start = 5, .end = 10};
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
    Fixture fixture;
    EditorHarness harness{fixture.project};
    Editor& editor = *harness.editor;
    InspectorView view{editor};

    std::vector<InspectorTab> offered() const {
        std::vector<InspectorTab> tabs;
        for (InspectorTab tab : {InspectorTab::inspector, InspectorTab::transcript, InspectorTab::captions,
                                 InspectorTab::ask, InspectorTab::mcp})
            if (view.shows(tab)) tabs.push_back(tab);
        return tabs;
    }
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
    const std::pair<double, const char*> cases[] = {
        {52.5, "52.5 s"}, {0, "0.0 s"},    {59.96, "60.0 s"}, {60, "1:00"},
        {75, "1:15"},     {infinity, "—"}, {-infinity, "—"},  {std::nan(""), "—"},
        {1e308, "—"},     {108000, "30:00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(lengthText(seconds), QString::fromUtf8(text)) << seconds;
}

TEST_F(InspectorViewTest, StripOffersTabsByWhatIsInspected) {
    editor.setInspecting(Inspecting::timeline);
    EXPECT_EQ(offered(), (std::vector{InspectorTab::inspector, InspectorTab::captions, InspectorTab::ask, InspectorTab::mcp}));
    EXPECT_EQ(visibleButtons(), 4);
    editor.setInspecting(Inspecting::browser);
    EXPECT_EQ(offered(), (std::vector{InspectorTab::inspector, InspectorTab::transcript, InspectorTab::ask, InspectorTab::mcp}));
    EXPECT_EQ(visibleButtons(), 4);
}

TEST_F(InspectorViewTest, HiddenTabFallsBackOnlyWhenInspectingChanges) {
    editor.setInspecting(Inspecting::browser);
    editor.setInspectorTab(InspectorTab::transcript);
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
    const Uuid gone = Uuid::random();
    const auto& c = fixture.clips;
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
        editor.setHeldClip(each.held);
        editor.setPickedClips(each.picked);
        EXPECT_EQ(view.browserHeading(), each.heading);
    }
}

TEST_F(InspectorViewTest, HeldClipOfAMissingSourceAndHeldSource) {
    Project project = fixture.project;
    project.sources.clear();
    EditorHarness missing(project);
    InspectorView other(*missing.editor);
    missing.editor->setHeldClip(fixture.clips[0]);
    EXPECT_EQ(other.browserHeading(), (Heading{"Clip C07 of “Missing”", 12.5}));

    editor.setHeldSource(fixture.source);
    EXPECT_EQ(view.browserHeading(), (Heading{"Source Video “stream.mp4”", 600}));
}

TEST_F(InspectorViewTest, TimelineHeadings) {
    editor.setOpenVideo(std::nullopt);
    EXPECT_EQ(view.timelineHeading(), (Heading{"Inspector", std::nullopt}));
    editor.setOpenVideo(fixture.video);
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

TEST_F(InspectorViewTest, HeaderShowsTheSelectedTabsHeading) {
    editor.setInspecting(Inspecting::browser);
    editor.setHeldClip(std::nullopt);
    editor.setOpenVideo(std::nullopt);
    EXPECT_EQ(view.heading(), (Heading{"Inspector", std::nullopt}));
    editor.setPickedClips({fixture.clips[0], fixture.clips[1]});
    EXPECT_EQ(view.heading(), (Heading{"2 Clips", 52.5}));
    editor.setInspectorTab(InspectorTab::ask);
    EXPECT_EQ(view.heading(), (Heading{"Ask", std::nullopt}));
    editor.setInspectorTab(InspectorTab::transcript);
    EXPECT_EQ(view.heading(), (Heading{"Transcript", std::nullopt}));

    view.resize(360, 300);
    const QString folder = QFileInfo(QString::fromStdString(tarviBinary())).absolutePath() + "/pictures/inspector";
    QDir().mkpath(folder);
    editor.setInspectorTab(InspectorTab::inspector);
    view.grab().save(folder + "/two-clips.png");
}

}  // namespace
}  // namespace tarvi
