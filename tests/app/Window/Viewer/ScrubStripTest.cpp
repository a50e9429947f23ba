/*
 * Checks how a scrub strip divides its width into cells, picks a time for each and loads stills
 * for them from real test movies. The strip asks a callback where a time lies in the footage; here
 * that callback reads a variable of the test, so a test moves the strip to other footage by
 * changing the variable and calling relocate. Stills arrive later, through the event loop, unless
 * they are already in memory.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/Support/EditorHarness.h"
#include "app/Window/Viewer/ScrubStrip.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// The first source is the 2 s grey test movie, the second the blue phone clip; both present.
Project footageProject() {
    Project project = smallProject();
    // Real files, because the stills are made from the footage. One is grey and one blue, so a
    // still's colour tells which source it came from.
    project.sources[0].path = TestMedia::frames().string();
    project.sources[0].length = 2;
    project.sources[1].path = TestMedia::phone().string();
    project.sources[1].length = 1;
    return project;
}

class ScrubStripTest : public ::testing::Test {
protected:
    ScrubStripTest() { editor.setMissing({}); }

    // A strip whose whole span lies on one source, at the same times.
    std::unique_ptr<ScrubStrip> stripOn(const std::optional<Uuid>* source, int width) {
        auto strip = std::make_unique<ScrubStrip>(
            editor, [source](double time) -> std::optional<ScrubStrip::Place> {
                // Reads through the pointer on each call, so later changes to the test's variable
                // are seen. That variable must outlive the strip.
                if (!*source) return std::nullopt;
                return ScrubStrip::Place{**source, time};
            });
        strip->resize(width, ScrubStrip::stripHeight);
        return strip;
    }
    // Equal red, green and blue in the middle pixel means grey; the blue clip would fail this.
    static bool isGrey(const QImage& still) {
        const QColor middle = still.pixelColor(still.width() / 2, still.height() / 2);
        return middle.red() == middle.green() && middle.green() == middle.blue();
    }
    static int loaded(const ScrubStrip& strip) {
        return static_cast<int>(std::count_if(strip.stills().begin(), strip.stills().end(),
                                              [](const QImage& still) { return !still.isNull(); }));
    }

    EditorHarness harness{footageProject()};
    Editor& editor = *harness.editor;
    Uuid grey = editor.project().sources[0].id;
    Uuid blue = editor.project().sources[1].id;
};

TEST_F(ScrubStripTest, CellsAreSixtyWideAndShowTheMiddleOfTheirShare) {
    const std::optional<Uuid> nothing;
    const auto* none = &nothing;
    // Whole cells of 60 pixels: 400 gives 6, with the rest left over. A strip narrower than a
    // cell, even one of no width, still has one.
    const std::pair<int, int> counts[] = {{1000, 16}, {400, 6}, {50, 1}, {0, 1}, {121, 2}};
    for (const auto& [width, count] : counts) EXPECT_EQ(stripOn(none, width)->count(), count) << width;

    auto strip = stripOn(none, 4 * 61);
    strip->setSpan(TimeRange{0, 10});
    EXPECT_EQ(strip->count(), 4);
    // Four cells share 10 s, 2.5 s each, and each shows the middle of its share: 1.25, 3.75, 6.25
    // and 8.75 s.
    for (int cell = 0; cell < 4; ++cell) EXPECT_DOUBLE_EQ(strip->cellTime(cell), 1.25 + 2.5 * cell);
    strip->setSpan(TimeRange{5, 5});
    EXPECT_DOUBLE_EQ(strip->cellTime(3), 5 + 0.01 * 3.5 / 4) << "a span of no length counts as 0.01 s";
}

TEST_F(ScrubStripTest, StillsLoadOneByOneAndAreKeptInMemoryForTheNextStrip) {
    std::optional<Uuid> source = grey;
    auto strip = stripOn(&source, 121);
    strip->setSpan(TimeRange{0, 2});
    QSignalSpy stored(strip.get(), &ScrubStrip::stillStored);
    ASSERT_TRUE(stored.wait(5000));
    // Both stills may arrive during the first wait. Waiting again would then run to the timeout
    // and fail.
    if (stored.count() < 2) {
        ASSERT_TRUE(stored.wait(5000));
    }
    EXPECT_EQ(loaded(*strip), 2);
    EXPECT_TRUE(isGrey(strip->stills()[0]));

    auto again = stripOn(&source, 121);
    again->setSpan(TimeRange{0, 2});
    // No events are processed after setSpan, so these stills can't have come from a new load.
    EXPECT_EQ(loaded(*again), 2) << "stills in memory show at once";
}

TEST_F(ScrubStripTest, AChangeOfFootageReloadsAndASupersededRunStoresNothing) {
    std::optional<Uuid> source = blue;
    auto strip = stripOn(&source, 121);
    strip->setSpan(TimeRange{0, 1});
    // Before the blue stills are made, the span turns out to lie on no footage.
    source.reset();
    strip->relocate();
    // Gives the blue run time to finish. Its results must be dropped, as the strip has moved on.
    EditorHarness::settle();
    EditorHarness::settle();
    EXPECT_EQ(loaded(*strip), 0);

    source = grey;
    strip->relocate();
    EditorHarness::settle();
    EditorHarness::settle();
    // Checked before the colours, since the loop below would pass on an empty list.
    ASSERT_EQ(loaded(*strip), 2);
    for (const QImage& still : strip->stills()) EXPECT_TRUE(isGrey(still));

    editor.setMissing({grey});  // the strip looks again by itself
    // Checked without running the event loop: the stills go as soon as the file is marked missing.
    EXPECT_EQ(loaded(*strip), 0);
}

}  // namespace
}  // namespace tarvi
