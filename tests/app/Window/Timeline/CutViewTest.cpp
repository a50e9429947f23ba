#include "app/Window/Timeline/TrackFixture.h"

#include "app/Window/Theme.h"
#include "app/Window/Timeline/CutView.h"

namespace tarvi {
namespace {

using CutViewTest = TrackFixture;

// Cuts at 100 points per second: 62.5–70 of interview.mov (in clip C07), 0–2 of b-roll.mov, a
// title cut of 0.5 s.
Project threeCuts() {
    Project project = TrackFixture::projectWith({});
    auto& cuts = project.videos[0].cuts;
    cuts.push_back(Cut{.source = project.sources[0].id, .start = 62.5, .end = 70});
    cuts.push_back(Cut{.source = project.sources[1].id, .start = 0, .end = 2});
    Cut title = Cut::generated("nowhere", 1, std::map<std::string, std::string>{{"title", "Intro"}}, 0.5);
    cuts.push_back(title);
    return project;
}

TEST_F(CutViewTest, TooltipsNameClipFileTimesAndLength) {
    open(threeCuts());
    EXPECT_EQ(track().toolTipAt(at(100, TimelineRow::picture)), "C07 interview.mov 1:02.50–1:10.00 (7.5 s)");
    EXPECT_EQ(track().toolTipAt(at(800, TimelineRow::picture)), " b-roll.mov 0:00.00–0:02.00 (2.0 s)");
    EXPECT_EQ(track().toolTipAt(at(960, TimelineRow::picture)), "Generator: Intro (0.5 s)");
    EXPECT_EQ(track().toolTipAt(at(1000, TimelineRow::picture)), "");  // past the end
    EXPECT_EQ(track().toolTipAt(at(100, TimelineRow::shots)), "");
    const auto& cuts = track().layout().cuts();
    EXPECT_EQ(cuts[0].name(), "interview.mov 1:00");  // an unnamed clip: its file and start
    EXPECT_EQ(cuts[1].name(), "b-roll.mov");
    EXPECT_EQ(cuts[2].name(), "Generator: Intro");
    EXPECT_EQ(cuts[2].kind(), CutView::Kind::generated);
}

TEST_F(CutViewTest, LengthsBelowAMinuteInSecondsElseAsAClock) {
    EXPECT_EQ(CutView::lengthText(7.5), "7.5 s");
    EXPECT_EQ(CutView::lengthText(59.95), "60.0 s");
    EXPECT_EQ(CutView::lengthText(60), "1:00");
    EXPECT_EQ(CutView::lengthText(75), "1:15");
}

TEST_F(CutViewTest, TheClipHoldingACut) {
    const Uuid source = Uuid::random();
    const Clip early{.source = source, .start = 10, .end = 20};
    const Clip late{.source = source, .start = 20, .end = 30};
    const std::vector<const Clip*> clips{&early, &late};
    struct Case {
        double start;
        const Clip* clip;
    };
    for (const Case& c : {Case{9.995, &early}, Case{15, &early}, Case{20, &late}, Case{9.98, nullptr}, Case{30, nullptr}})
        EXPECT_EQ(CutView::clipOf(Cut{.source = source, .start = c.start, .end = c.start + 1}, clips), c.clip) << c.start;
}

TEST_F(CutViewTest, AGeneratorWithoutTitleOrBookIsAGenerator) {
    Project project = threeCuts();
    project.videos[0].cuts[2].generator->values = std::map<std::string, std::string>{{"title", ""}};
    project.videos[0].cuts.push_back(Cut::generated("stock.generator.title", 1, std::nullopt, 1));
    open(project);
    EXPECT_EQ(track().layout().cuts()[2].name(), "Generator");
    EXPECT_EQ(track().layout().cuts()[3].name(), "Title Card");
}

TEST_F(CutViewTest, MenuActsOnEveryPickedCutOnlyFromAPickedOne) {
    open(threeCuts());
    const auto& cuts = video().cuts;
    const Uuid first = cuts[0].id;
    const Uuid second = cuts[1].id;
    EXPECT_EQ(menuTitles(at(100, TimelineRow::picture)),
              (std::vector<QString>{"Split at Playhead", "Remove", "Mute", "Take Out Quiet Stretches", "", "Reveal in Browser",
                                    "Copy ID"}));
    // Right-clicking a cut that is not picked: Mute acts on it alone.
    editor().setPicks({Pick::cut(first)});
    choose(at(800, TimelineRow::picture), "Mute");
    EXPECT_NE(video().cuts[0].muted, true);
    EXPECT_EQ(video().cuts[1].muted, true);
    // On one of the picked cuts: on all of them, and the title follows this cut's own flag.
    editor().setPicks({Pick::cut(first), Pick::cut(second)});
    EXPECT_EQ(menuTitles(at(800, TimelineRow::picture))[2], "Unmute");
    choose(at(800, TimelineRow::picture), "Unmute");
    EXPECT_EQ(video().cuts[0].muted, true);
    EXPECT_EQ(video().cuts[1].muted, true);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Mute Clip", "Mute Clip"}));
}

TEST_F(CutViewTest, GeneratedCutsHaveNoSoundItems) {
    open(threeCuts());
    EXPECT_EQ(menuTitles(at(960, TimelineRow::picture)), (std::vector<QString>{"Split at Playhead", "Remove", ""}));
    choose(at(100, TimelineRow::picture), "Copy ID");
    EXPECT_EQ(h->ui.clipboard, (std::vector<QString>{"C07"}));
    choose(at(960, TimelineRow::picture), "Remove");
    EXPECT_EQ(video().cuts.size(), 2u);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Remove Cut"}));
}

TEST_F(CutViewTest, APickedCutHasABrightBorder) {
    open(threeCuts());
    h->preferences.set("clipQuiet", false);  // no veil under the border
    const QPoint middle = at(0, TimelineRow::picture);
    editor().setPicks({Pick::cut(video().cuts[1].id)});
    QImage picture = track().grab().toImage();
    // The second cut starts at x = 750: its 2-point border covers 750 and 751.
    EXPECT_EQ(picture.pixel(751, middle.y()), Theme::picked().rgb());
    EXPECT_NE(picture.pixel(749, middle.y()), Theme::picked().rgb());
    // Half strength while the inspector follows the browser.
    editor().setInspecting(Inspecting::browser);
    picture = track().grab().toImage();
    const QColor half = picture.pixelColor(751, middle.y());
    EXPECT_NEAR(half.red(), (245 + 56) / 2, 2);
    EXPECT_NEAR(half.green(), (197 + 56) / 2, 2);
    EXPECT_NEAR(half.blue(), (24 + 62) / 2, 2);
}

TEST_F(CutViewTest, MissingFootageIsHatchedAndNamedMissingWithoutASource) {
    Project project = threeCuts();
    project.videos[0].cuts.push_back(Cut{.source = Uuid::random(), .start = 5, .end = 6});
    open(project);
    editor().setMissing({source(1)});
    const auto& cuts = track().layout().cuts();
    EXPECT_EQ(cuts[1].kind(), CutView::Kind::missing);
    EXPECT_EQ(cuts[2].kind(), CutView::Kind::generated);  // a generated cut is never missing
    EXPECT_EQ(cuts[3].name(), "Missing");
    EXPECT_EQ(cuts[3].help(), " Missing 0:05.00–0:06.00 (1.0 s)");
}

}  // namespace
}  // namespace tarvi
