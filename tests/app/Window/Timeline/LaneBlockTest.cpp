#include "app/Window/Timeline/TrackFixture.h"

#include "app/Window/Theme.h"
#include "app/Window/Timeline/LaneBlock.h"

namespace tarvi {
namespace {

TEST(LaneBlock, FrameAndResizeZone) {
    LaneBlock block;
    block.start = 3;
    block.length = 2;
    block.height = 20;
    EXPECT_EQ(block.frame(100, 50), QRectF(300, 50, 199, 20));
    EXPECT_EQ(block.frame(1, 0).width(), 4);  // never narrower than 4
    struct Case {
        double length;
        bool resizable;
        double x;
        bool resizes;
    };
    // At 100 points per second: a 100-point span resizes from beyond 92.
    for (const Case& c : {Case{1, true, 93, true}, Case{1, true, 92, false}, Case{1, false, 98, false},
                          Case{0.05, true, 0, true}}) {
        block.length = c.length;
        block.resizable = c.resizable;
        EXPECT_EQ(block.resizes(c.x, 100), c.resizes) << c.x;
    }
}

// One 10 s cut of interview.mov from 0 s (source time is video time, 100 points per second) with a
// face shot at 3 s, Hearts over 3–4 s, a sound at 1 s and a muted song from 0 s.
class LaneBlockTest : public TrackFixture {
protected:
    void SetUp() override {
        Project project = projectWith({});
        const Uuid interview = project.sources[0].id;
        project.videos[0].cuts = {Cut{.source = interview, .start = 0, .end = 10}};
        const Book hearts = *Playbooks::find("stock.hearts");
        Look look;
        look.shots = {Shot{.source = interview, .at = 3, .layout = Shot::Layout::face, .zoom = 1.5}};
        look.overlays = {Overlay{.playbook = hearts.id(), .version = hearts.version(), .source = interview, .at = 3, .length = 1}};
        look.sounds = {SoundCue{.file = "/sounds/whoosh.wav", .source = interview, .at = 1}};
        look.music = {SoundCue{.file = "/music/song.mp3", .source = interview, .at = 0, .muted = true}};
        project.videos[0].look = look;
        open(project);
        editor().setSnapping(false);
    }

    const Look& look() { return *video().look; }
    Pick overlay() { return Pick::overlay(look().overlays[0].id); }
    Pick shot() { return Pick::shot(look().shots[0].id); }
    Pick sound() { return Pick::sound(look().sounds[0].id); }
    Pick song() { return Pick::music(look().music[0].id); }
    // A point on the Hearts block, x points from its left edge.
    QPoint onHearts(double x) { return at(300 + x, TimelineRow::overlays); }
};

TEST_F(LaneBlockTest, APlainClickPicksWithoutAStep) {
    click(onHearts(50));
    EXPECT_EQ(editor().timelinePicks(), (std::vector<Pick>{overlay()}));
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(look().overlays[0].at, 3);
}

TEST_F(LaneBlockTest, AClickOnOneOfSeveralPicksNarrowsThemOnRelease) {
    editor().setPicks({shot(), overlay(), sound()});
    QTest::mousePress(&track(), Qt::LeftButton, Qt::NoModifier, onHearts(50));
    EXPECT_EQ(editor().timelinePicks().size(), 3u);
    QTest::mouseRelease(&track(), Qt::LeftButton, Qt::NoModifier, onHearts(52));
    EXPECT_EQ(editor().timelinePicks(), (std::vector<Pick>{overlay()}));
}

TEST_F(LaneBlockTest, MovingOneOfSeveralPicksKeepsThemAll) {
    editor().setPicks({shot(), overlay(), sound()});
    drag(onHearts(50), onHearts(100));
    EXPECT_EQ(editor().timelinePicks().size(), 3u);
    EXPECT_DOUBLE_EQ(look().overlays[0].at, 3.5);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Move Overlay"}));
}

TEST_F(LaneBlockTest, CommandAndShiftClicks) {
    struct Case {
        UiPort::Modifiers held;
        std::vector<Pick> before;
        std::vector<Pick> after;
    };
    const std::vector<Case> cases{
        {{.command = true}, {sound(), overlay()}, {sound()}},           // a picked item is dropped
        {{.command = true}, {sound()}, {sound(), overlay()}},           // an unpicked one added
        {{.shift = true}, {sound()}, {sound(), overlay()}},
        {{.shift = true}, {overlay(), sound()}, {overlay(), sound()}},  // stays as it was
    };
    for (const Case& c : cases) {
        editor().setPicks(c.before);
        h->ui.held = c.held;
        click(onHearts(20));
        EXPECT_EQ(editor().timelinePicks(), c.after);
    }
}

TEST_F(LaneBlockTest, TwoPointsChangeNothingThreeMove) {
    drag(onHearts(20), onHearts(22));
    EXPECT_EQ(look().overlays[0].at, 3);
    EXPECT_TRUE(steps().empty());
    drag(onHearts(20), onHearts(17));
    EXPECT_DOUBLE_EQ(look().overlays[0].at, 2.97);
    EXPECT_DOUBLE_EQ(look().overlays[0].length, 1);
}

TEST_F(LaneBlockTest, TheRightEndResizes) {
    drag(onHearts(93), onHearts(143));
    EXPECT_EQ(look().overlays[0].at, 3);
    EXPECT_DOUBLE_EQ(look().overlays[0].length, 1.5);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Move Overlay"}));
    drag(onHearts(92 + 50), onHearts(92 + 50 - 300));  // now 150 wide: 142 is before its zone
    EXPECT_DOUBLE_EQ(look().overlays[0].at, 0);       // and a move stops at the video's start
    // Shortest: the block asks for 0.1 s, the editor keeps 0.2 s.
    drag(at(148 - 8 + 6, TimelineRow::overlays), at(0, TimelineRow::overlays));
    EXPECT_DOUBLE_EQ(look().overlays[0].length, 0.2);
}

TEST_F(LaneBlockTest, EachRowDragsUnderItsOwnStepName) {
    drag(at(400, TimelineRow::shots), at(500, TimelineRow::shots));
    EXPECT_DOUBLE_EQ(look().shots[0].at, 4);
    drag(at(110, TimelineRow::sounds), at(210, TimelineRow::sounds));
    EXPECT_DOUBLE_EQ(look().sounds[0].at, 2);
    // A sound is never resized: its right end moves it.
    drag(at(318, TimelineRow::sounds), at(338, TimelineRow::sounds));
    EXPECT_DOUBLE_EQ(look().sounds[0].at, 2.2);
    EXPECT_FALSE(look().sounds[0].length);
    // A song without a length runs to the end; its right end gives it one.
    drag(at(995, TimelineRow::music), at(795, TimelineRow::music));
    EXPECT_DOUBLE_EQ(*look().music[0].length, 8);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Move Shot", "Move Sound", "Move Sound", "Move Song"}));
}

TEST_F(LaneBlockTest, TheNearerSnapOfTheTwoEdgesWins) {
    editor().setSnapping(true);
    editor().edit("Mark", [&](Project& project) {
        project.bookmarks = {Bookmark{.source = source(0), .at = 4.0}, Bookmark{.source = source(0), .at = 5.02}};
    });
    // Moved by 1.03 s: the start would snap back by 0.03, the end by 0.01; the end wins.
    drag(onHearts(10), onHearts(113));
    EXPECT_NEAR(look().overlays[0].at, 4.02, 1e-9);
    // Moved by 0.98 s: the start is nearer to its target.
    drag(onHearts(10 + 102), onHearts(10 + 102 - 4));
    EXPECT_NEAR(look().overlays[0].at, 4.0, 1e-9);
}

TEST_F(LaneBlockTest, OnATieTheStartSnaps) {
    editor().setSnapping(true);
    // Moved by 1 s, the start lies 1/32 s after one mark and the end 1/32 s before the other.
    editor().edit("Mark", [&](Project& project) {
        project.bookmarks = {Bookmark{.source = source(0), .at = 3.96875}, Bookmark{.source = source(0), .at = 5.03125}};
    });
    drag(onHearts(10), onHearts(110));
    EXPECT_EQ(look().overlays[0].at, 3.96875);
}

TEST_F(LaneBlockTest, ContextMenus) {
    EXPECT_EQ(menuTitles(onHearts(50)), (std::vector<QString>{"Remove"}));  // no mute item
    EXPECT_EQ(menuTitles(at(110, TimelineRow::sounds)), (std::vector<QString>{"Remove", "Mute"}));
    EXPECT_EQ(menuTitles(at(500, TimelineRow::music)), (std::vector<QString>{"Remove", "Unmute"}));
    editor().setPicks({shot(), sound(), song(), overlay()});
    EXPECT_EQ(menuTitles(onHearts(50))[0], "Remove 4 Items");
    editor().setPicks({shot(), sound()});
    choose(onHearts(50), "Remove");  // not picked: only it goes
    EXPECT_TRUE(look().overlays.empty());
    EXPECT_EQ(look().shots.size(), 1u);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Remove Overlay"}));
    choose(at(500, TimelineRow::music), "Unmute");
    EXPECT_FALSE(look().music[0].muted);
    EXPECT_EQ(steps().back(), "Unmute");
}

TEST_F(LaneBlockTest, APickedBlockIsOutlined) {
    editor().setPicks({overlay()});
    const QImage picture = track().grab().toImage();
    EXPECT_EQ(picture.pixel(301, onHearts(0).y()), Theme::picked().rgb());
}

// Whether two pixels differ by at most `by` in each channel: blending rounds.
bool near(QRgb one, QRgb other, int by = 2) {
    return std::abs(qRed(one) - qRed(other)) <= by && std::abs(qGreen(one) - qGreen(other)) <= by &&
           std::abs(qBlue(one) - qBlue(other)) <= by;
}

// The colour a share of `over` laid on `under` gives.
QRgb blend(QRgb under, QRgb over, double share) {
    const auto channel = [share](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * share)); };
    return qRgb(channel(qRed(under), qRed(over)), channel(qGreen(under), qGreen(over)),
                channel(qBlue(under), qBlue(over)));
}

TEST_F(LaneBlockTest, APickedBlockIsOutlinedAtHalfStrengthWhileTheInspectorFollowsTheBrowser) {
    const QPoint edge(301, onHearts(0).y());
    const QRgb fill = track().grab().toImage().pixel(edge);
    struct Case {
        Inspecting inspecting;
        double strength;
    };
    for (const Case& c : {Case{Inspecting::timeline, 1}, Case{Inspecting::browser, 0.5}}) {
        editor().setPicks({overlay()});
        editor().setInspecting(c.inspecting);
        const QRgb outline = track().grab().toImage().pixel(edge);
        EXPECT_TRUE(near(outline, blend(fill, Theme::picked().rgb(), c.strength)))
            << c.strength << ": " << QColor(outline).name().toStdString();
    }
}

TEST_F(LaneBlockTest, AMutedBlockIsDrawnAtFortyPercent) {
    const QPoint inside = at(500, TimelineRow::music);
    const auto drawnWith = [&](const std::function<void(Look&)>& change) {
        editor().edit("Change", [&](Project& project) { change(*project.videos[0].look); });
        return track().grab().toImage().pixel(inside);
    };
    const QRgb muted = drawnWith([](Look&) {});
    const QRgb heard = drawnWith([](Look& look) { look.music[0].muted.reset(); });
    const QRgb empty = drawnWith([](Look& look) { look.music.clear(); });
    EXPECT_NE(heard, empty);
    EXPECT_TRUE(near(muted, blend(empty, heard, 0.4))) << QColor(muted).name().toStdString();
}

}  // namespace
}  // namespace tarvi
