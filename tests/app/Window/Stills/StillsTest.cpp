/*
 * Checks how stills and loudness bars are drawn, and how stills are fetched in the background. The
 * drawing tests paint onto a black canvas and read single pixels, so a pixel still black was not
 * painted. The loader tests pass a list of wanted stills, wait until the loader is idle and ask
 * for the pictures by source id and second. A still already in memory should be there at once, and
 * a new list replaces what is left of the old one without losing the still in progress.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "app/Support/WaitFor.h"
#include "app/Window/Stills/LoudnessBars.h"
#include "app/Window/Stills/StillLoader.h"
#include "app/Window/Stills/StillPicture.h"
#include "app/Window/Theme.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// The fill is needed, as a new QImage has undefined pixels.
QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// A square picture, red on its left half and blue on its right.
QImage halves() {
    QImage picture(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 50, 100, Qt::red);
    painter.fillRect(50, 0, 50, 100, Qt::blue);
    return picture;
}

// 40 * 16 / 9 = 71.11.
TEST(StillPicture, CellsAreSixteenByNine) { EXPECT_NEAR(StillPicture::cellWidth(40), 71.11, 0.01); }

TEST(StillPicture, FillsTheCellCroppedAndDrawsOnlyWhatShows) {
    QImage out = canvas(200, 90);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&out);
        // A cell 160 wide starting 80 left of the strip: only its right half shows.
        StillPicture::paint(painter, QRectF(-80, 0, 160, 90), halves(), QRectF(0, 0, 60, 90));
    }
    // The cell runs from -80 to 80, so the square's middle, where red turns to blue, falls at x =
    // 0. Filling 160 by 90 crops the square above and below and keeps its full width, so
    // everything visible is blue.
    EXPECT_EQ(out.pixel(1, 45), QColor(Qt::blue).rgb());
    EXPECT_EQ(out.pixel(59, 10), QColor(Qt::blue).rgb());
    EXPECT_EQ(out.pixel(61, 45), QColor(Qt::black).rgb());  // outside the visible part
}

TEST(StillPicture, RaisedUntilLoaded) {
    QImage out = canvas(100, 40);
    {
        QPainter painter(&out);
        StillPicture::paint(painter, QRectF(10, 0, 71, 40), QImage(), QRectF(0, 0, 100, 40));
    }
    EXPECT_EQ(out.pixel(20, 20), Theme::raised().rgb());
    // Inside the visible part but left of the cell, which starts at 10: the placeholder must keep
    // to its cell.
    EXPECT_EQ(out.pixel(5, 20), QColor(Qt::black).rgb());
}

TEST(StillPicture, ImageSharesTheStillsPixels) {
    auto frame = std::make_shared<VideoFrame>(VideoFrame::blank(4, 2, PixelLayout::bgra));
    frame->pixels[0] = 255;  // blue of the first pixel
    // The fourth byte is the alpha; without it the pixel would not be opaque blue.
    frame->pixels[3] = 255;
    Filmstrip::Still still = frame;
    const QImage picture = StillPicture::image(still);
    ASSERT_FALSE(picture.isNull());
    // Equal addresses prove that nothing was copied. The const accessor matters: bits() may detach
    // the image and make a copy of its own.
    EXPECT_EQ(picture.constBits(), frame->pixels.data());
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_TRUE(StillPicture::image(nullptr).isNull());
}

// In a band of 18 an amplitude of 0.25 gives 0.25 * 2 * 18 = 9. At 0.01 the result would be 0.36,
// which is raised to 1, and a value that is not a number also ends at 1.
TEST(LoudnessBars, HeightsFollowTheAmplitude) {
    struct Case {
        double amplitude;
        double expected;
    };
    // A band of 18: half the full amplitude fills it, silence still shows a point.
    for (const Case& c : {Case{0.5, 18}, Case{0.9, 18}, Case{0.25, 9}, Case{0, 1}, Case{0.01, 1}, Case{std::nan(""), 1}})
        EXPECT_DOUBLE_EQ(LoudnessBars::height(c.amplitude, 18), c.expected) << c.amplitude;
}

TEST(LoudnessBars, BarsEveryTwoPointsOnlyWhereShown) {
    struct Case {
        double width;
        double from;
        double to;
        std::vector<double> starts;
    };
    // Bars start at even positions and are 1.3 wide. A range from 3.2 still touches the bar at 2,
    // one from 3.3 does not. The end is exclusive, so a range up to 8 stops with the bar at 6, and
    // a range that ends before it starts asks for nothing.
    for (const Case& c : {Case{5, 0, 100, {0, 2, 4}},          // stops at the band's width
                          Case{100, 3.2, 8, {2, 4, 6}},         // bar at 2 reaches to 3.3
                          Case{100, 3.3, 6, {4}},
                          Case{100, 50, 40, {}}}) {
        // Collects where each bar's loudness is asked for. The span asked about is the full step
        // of 2, gap included, though the bar is narrower.
        std::vector<double> asked;
        QImage out = canvas(120, 20);
        QPainter painter(&out);
        LoudnessBars::paint(painter, QRectF(0, 0, c.width, 20), c.from, c.to, Qt::white, [&](double x0, double x1) {
            EXPECT_DOUBLE_EQ(x1 - x0, 2);
            asked.push_back(x0);
            return 0.0;
        });
        EXPECT_EQ(asked, c.starts) << c.width << " " << c.from;
    }
}

TEST(StillLoader, LoadsInOrderAndKeepsWhatItLoaded) {
    TemporaryFolder cache;
    Source source;
    source.path = TestMedia::frames().string();
    auto filmstrip = std::make_shared<Filmstrip>(source, cache.path());
    StillLoader loader;
    std::vector<std::int64_t> order;
    // The handler takes no arguments from the signal, so it looks up both seconds each time and
    // notes one when its picture first appears.
    QObject::connect(&loader, &StillLoader::loaded, [&] {
        for (std::int64_t second : {0, 1})
            if (!loader.picture(source.id, second).isNull() && std::ranges::find(order, second) == order.end())
                order.push_back(second);
    });
    // Second 1 is wanted before 0, so the expected order cannot come from sorting. The entry
    // without a filmstrip must be passed over.
    loader.want({{filmstrip, 1}, {filmstrip, 0}, {nullptr, 3}});
    ASSERT_TRUE(waitFor([&] { return !loader.busy(); }));
    EXPECT_EQ(order, (std::vector<std::int64_t>{1, 0}));
    EXPECT_EQ(loader.picture(source.id, 0).width(), 320);
    // A second past the end cannot be made: nothing stored, nothing asked again needlessly.
    loader.want({{filmstrip, 7}});
    ASSERT_TRUE(waitFor([&] { return !loader.busy(); }));
    EXPECT_TRUE(loader.picture(source.id, 7).isNull());
    EXPECT_FALSE(loader.picture(source.id, 1).isNull());
}

TEST(StillLoader, StillsInMemoryComeAtOnce) {
    Source source;
    source.path = TestMedia::frames().string();
    auto filmstrip = std::make_shared<Filmstrip>(source, std::nullopt);
    // Makes the still beforehand, so the loader finds it without starting a job; that is why
    // nothing is waited for below.
    ASSERT_TRUE(filmstrip->make(1));
    StillLoader loader;
    loader.want({{filmstrip, 1}});
    EXPECT_FALSE(loader.busy());
    EXPECT_FALSE(loader.picture(source.id, 1).isNull());
}

TEST(StillLoader, ANewListStopsTheOldOne) {
    Source source;
    source.path = TestMedia::frames().string();
    Source other;
    other.path = TestMedia::frames().string();
    auto filmstrip = std::make_shared<Filmstrip>(source, std::nullopt);
    auto otherFilmstrip = std::make_shared<Filmstrip>(other, std::nullopt);
    StillLoader loader;
    loader.want({{filmstrip, 0}, {filmstrip, 1}});
    // Replaces the first list while its first still is on the way, before any wait lets events
    // run.
    loader.want({{otherFilmstrip, 0}});
    // An idle loader is not enough here: the still from the first list may arrive separately, so
    // the wait names it too.
    ASSERT_TRUE(waitFor([&] { return !loader.busy() && !loader.picture(source.id, 0).isNull(); }));
    // The still the first job was waiting for is kept; it asks for nothing after it.
    EXPECT_FALSE(loader.picture(other.id, 0).isNull());
    // Second 1 was in the replaced list and must not have been made.
    EXPECT_FALSE(filmstrip->still(1));
}

}  // namespace
}  // namespace tarvi
