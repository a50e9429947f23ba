#include "app/Window/Theme.h"
#include "tests/app/Window/Timeline/TrackFixture.h"

namespace tarvi {
namespace {

// Three cuts at 100 points per second and a sound under the second (x 400–500); headers off, so the
// sounds row is the last.
class BoxSelectionTest : public TrackFixture {
protected:
    void SetUp() override {
        Project project = threeCutVideo();
        Look look;
        look.sounds.push_back(SoundCue{.file = "/nowhere/kick.wav", .source = project.sources[0].id, .at = 11, .length = 1});
        project.videos.front().look = look;
        open(project);
        ASSERT_DOUBLE_EQ(track().scale(), 100);
    }

    Pick cut(std::size_t i) { return Pick::cut(video().cuts[i].id); }
    Pick sound() { return Pick::sound(video().look->sounds[0].id); }
    // A point below every row, on the track's bare background.
    QPoint below(double x, double down = 10) {
        return QPointF(x, track().contentHeight() + down).toPoint();
    }
};

TEST_F(BoxSelectionTest, AShortDragOnTheBackgroundClearsThePicks) {
    editor().setPicks({cut(0), cut(1)});
    editor().setInspecting(Inspecting::browser);
    drag(below(350), below(352, 12));
    EXPECT_TRUE(editor().timelinePicks().empty());
    EXPECT_EQ(editor().inspecting(), Inspecting::timeline);
    EXPECT_FALSE(track().boxSelection().box());
}

TEST_F(BoxSelectionTest, ABoxPicksWhatItCoversInTheRowsItSpans) {
    const UiPort::Modifiers none, shift{.shift = true}, control{.command = true};
    struct Case {
        const char* name;
        UiPort::Modifiers held;
        std::vector<Pick> before;
        // The box, from the press to the release.
        QPoint from, to;
        std::vector<Pick> want;
    };
    const Case cases[] = {
        // From under the rows up into the picture row: the sound and both cuts it crosses.
        {"replaces", none, {cut(0)}, below(350), at(650, TimelineRow::picture), {cut(1), cut(2), sound()}},
        {"adds with Shift", shift, {cut(0)}, below(350), at(650, TimelineRow::picture), {cut(0), cut(1), cut(2), sound()}},
        // What was picked keeps its place and is not added twice.
        {"adds with Ctrl", control, {cut(1), cut(0)}, below(350), at(650, TimelineRow::picture), {cut(1), cut(0), cut(2), sound()}},
        // Only the sounds row, left of the sound: nothing.
        {"empty", none, {cut(0)}, at(20, TimelineRow::sounds, 2), at(90, TimelineRow::sounds, 18), {}},
        // Below every row: no row is covered.
        {"no row", none, {cut(0)}, below(100), below(700, 30), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor().setPicks(c.before);
        h->ui.held = c.held;
        QTest::mousePress(&track(), Qt::LeftButton, Qt::NoModifier, c.from);
        QTest::mouseMove(&track(), (c.from + c.to) / 2);
        // The modifiers count where the box begins.
        h->ui.held = {};
        QTest::mouseMove(&track(), c.to);
        const auto box = track().boxSelection().box();
        ASSERT_TRUE(box);
        EXPECT_EQ(*box, QRectF(QPointF(std::min(c.from.x(), c.to.x()), std::min(c.from.y(), c.to.y())),
                               QPointF(std::max(c.from.x(), c.to.x()), std::max(c.from.y(), c.to.y()))));
        QTest::mouseRelease(&track(), Qt::LeftButton, Qt::NoModifier, c.to);
        EXPECT_EQ(editor().timelinePicks(), c.want);
        EXPECT_FALSE(track().boxSelection().box());
    }
    EXPECT_TRUE(steps().empty());
}

TEST_F(BoxSelectionTest, TheBoxIsDrawnOverTheRows) {
    const QPoint from = below(350), to = at(650, TimelineRow::picture);
    QTest::mousePress(&track(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&track(), to);
    const QImage shown = track().grab().toImage();
    QTest::mouseRelease(&track(), Qt::LeftButton, Qt::NoModifier, to);
    const QImage after = track().grab().toImage();
    // Its border is in the picked colour; inside, the rows show through a faint tint.
    const QPoint border(350, (from.y() + to.y()) / 2);
    EXPECT_EQ(shown.pixelColor(border).rgb(), Theme::picked().rgb());
    EXPECT_NE(after.pixelColor(border).rgb(), Theme::picked().rgb());
}

}  // namespace
}  // namespace tarvi
