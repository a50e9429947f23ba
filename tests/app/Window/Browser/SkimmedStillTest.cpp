/*
 * Checks how a skimmed still turns a pointer position into a whole second, which pictures it
 * requests and which one it paints. The fixture replaces the loader with one that notes the second
 * in `asked` and keeps an unfinished promise in `pending`, so one index names the same request in
 * both and a test decides when and in what order pictures arrive. Painting starts the request for
 * the rest picture, so a test paints before it answers. The last test keeps the real loader and
 * reads a test media file.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QPromise>

#include <cmath>
#include <limits>
#include <map>

#include "app/Support/EditorHarness.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Browser/BrowserTesting.h"
#include "app/Window/Browser/SkimmedStill.h"
#include "app/Window/Stills/StillPicture.h"
#include "app/Window/Theme.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

TEST(SkimmedStillSeconds, TheSpanRunsAcrossTheWidth) {
    struct Case {
        TimeRange span;
        double x;
        double width;
        std::optional<std::int64_t> second;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The expected second is the floor of lower + (upper − lower) × x / width: 12.6 + 7.4 × 75 /
    // 150 = 16.3 gives 16. With a width of 0 the divisor is 1, so 10 × 0.25 = 2.5 gives 2. Ends
    // that are not finite, or a result too large for 64 bits, give no second.
    const Case cases[] = {
        {{12.6, 20}, 0, 150, 12},
        {{12.6, 20}, 150, 150, 20},
        {{12.6, 20}, 75, 150, 16},
        {{5, 5}, 150, 150, 5},
        {{0, 10}, 0.5, 0.5, 5},  // a width below 1 divides by 1
        {{0, 10}, 0.25, 0, 2},
        {{nan, 10}, 10, 150, std::nullopt},
        {{0, infinity}, 10, 150, std::nullopt},
        {{0, 1e300}, 150, 150, std::nullopt},
    };
    for (const Case& each : cases)
        EXPECT_EQ(SkimmedStill::skimSecond(each.span, each.x, each.width), each.second)
            << each.span.lower << "…" << each.span.upper << " at " << each.x;
    EXPECT_EQ(StillPicture::wholeSecond(7.9), 7);
    // Rounds down rather than towards zero, so a time just below 0 falls in second −1.
    EXPECT_EQ(StillPicture::wholeSecond(-0.5), -1);
    EXPECT_EQ(StillPicture::wholeSecond(nan), std::nullopt);
    // −1e19 lies below the smallest 64-bit integer, about −9.22e18, so there is no second to
    // return.
    EXPECT_EQ(StillPicture::wholeSecond(-1e19), std::nullopt);
}

// Stills painted from pictures that a test hands out when it likes: each second's picture is one
// flat colour, so the colour in the middle of the painted still tells which second is shown.
class SkimmedStillTest : public testing::Test {
protected:
    SkimmedStillTest() {
        // A source in the missing set is not asked for, so the set is emptied before a test
        // paints.
        editor.setMissing({});
        stills.setLoad([this](const Uuid&, std::int64_t second) {
            asked.push_back(second);
            // Grows in step with `asked`. The promise is started but left unfinished, so the
            // request stays open until `answer` completes it.
            auto& promise = pending.emplace_back(std::make_unique<QPromise<QImage>>());
            promise->start();
            return std::optional(promise->future());
        });
    }

    // The factor 37 shares no divisor with 360, so neighbouring seconds get clearly different
    // hues: 7 gives 259, 12 gives 84 and 13 gives 121. The second must not be negative, as a hue
    // must not be either.
    static QRgb colourOf(std::int64_t second) { return QColor::fromHsv(static_cast<int>(second * 37 % 360), 255, 200).rgb(); }

    // Hands out the picture of the nth request.
    void answer(std::size_t request) {
        QImage picture(32, 18, QImage::Format_ARGB32_Premultiplied);
        picture.fill(colourOf(asked.at(request)));
        pending.at(request)->addResult(picture);
        pending.at(request)->finish();
        EditorHarness::settle();
    }

    QImage painted(const SkimmedStill::Shown& shown) {
        QImage canvas(160, 90, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Theme::pane());
        QPainter painter(&canvas);
        stills.paint(painter, QRectF(0, 0, 160, 90), card, shown);
        return canvas;
    }
    QRgb middle(const SkimmedStill::Shown& shown) { return painted(shown).pixel(80, 45); }

    // Members are built in this order: `editor` refers into `harness`, and `stills` takes both
    // `editor` and `view`, so they have to stand above it.
    EditorHarness harness{BrowserTesting::oneSource(1)};
    Editor& editor = *harness.editor;
    QWidget view;
    SkimmedStill stills{editor, view};
    Uuid card = Uuid::random();
    // The rest time 7.9 lies outside the span, so its second 7 can't be confused with a skimmed
    // second, which runs from 12 to 20.
    SkimmedStill::Shown shown{editor.project().sources[0].id, {12.6, 20}, 7.9, false};
    std::vector<std::int64_t> asked;
    std::vector<std::unique_ptr<QPromise<QImage>>> pending;
};

TEST_F(SkimmedStillTest, RestsOnTheWholeSecondBelowAndAsksOnce) {
    // This first paint sends the request and has no picture yet, so the plain raised colour shows.
    EXPECT_EQ(middle(shown), Theme::raised().rgb());
    answer(0);
    EXPECT_EQ(asked, (std::vector<std::int64_t>{7}));
    EXPECT_EQ(middle(shown), colourOf(7));
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(SkimmedStillTest, SkimmingAsksPerWholeSecondAndTheNewestAnswerWins) {
    painted(shown);
    answer(0);
    stills.hover(card, 0, 160, shown);   // second 12
    stills.hover(card, 10, 160, shown);  // 12.6 + 10 × 7.4 / 160 = 13.06: second 13
    stills.hover(card, 12, 160, shown);  // still 13: no new request
    ASSERT_EQ(asked, (std::vector<std::int64_t>{7, 12, 13}));

    // Until a skim picture is in, the rest picture shows.
    EXPECT_EQ(middle(shown), colourOf(7));
    // Request 2 is second 13 and request 1 is second 12, so the answers arrive in reverse order.
    answer(2);
    answer(1);  // late: dropped
    EXPECT_EQ(middle(shown), colourOf(13));

    stills.leave();
    EXPECT_EQ(middle(shown), colourOf(7));
    // Back over the same second: the last skim picture, no new request.
    stills.hover(card, 12, 160, shown);
    EXPECT_EQ(middle(shown), colourOf(13));
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(SkimmedStillTest, PicturesOfCardsLongOutOfSightAreLetGo) {
    painted(shown);
    answer(0);
    QImage canvas(160, 90, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    // Each pass paints a card with a fresh id, pushing the first card's answered picture out.
    for (int i = 0; i < 1000; ++i) stills.paint(painter, QRectF(0, 0, 160, 90), Uuid::random(), shown);
    const std::size_t before = asked.size();
    painted(shown);
    // One more request means the picture of second 7 was no longer kept; had it been, the count
    // would stay the same.
    EXPECT_EQ(asked.size(), before + 1);
}

TEST_F(SkimmedStillTest, AMissingSourceAsksNothingAndShowsItsSign) {
    editor.setMissing({shown.source});
    const QImage canvas = painted(shown);
    EXPECT_TRUE(asked.empty());
    bool sign = false;
    // Looks along a strip of the middle row, since the single middle pixel could fall in a gap of
    // the sign.
    for (int x = 60; x < 100 && !sign; ++x) sign = canvas.pixelColor(x, 45) != Theme::raised();
    EXPECT_TRUE(sign);
}

TEST_F(SkimmedStillTest, ADamagedTimeAsksNothing) {
    SkimmedStill::Shown damaged = shown;
    damaged.rest = std::numeric_limits<double>::infinity();
    damaged.span = {0, std::numeric_limits<double>::quiet_NaN()};
    EXPECT_EQ(middle(damaged), Theme::raised().rgb());
    // Half of a span with a NaN end is NaN, so skimming finds no second to ask for, just as the
    // infinite rest time gave none.
    stills.hover(card, 80, 160, damaged);
    EXPECT_TRUE(asked.empty());
}

TEST_F(SkimmedStillTest, ThePickedBorderIsHalfAsStrongWhileTheInspectorFollowsTheTimeline) {
    SkimmedStill::Shown picked = shown;
    picked.picked = true;
    editor.setInspecting(Inspecting::browser);
    EXPECT_EQ(painted(picked).pixelColor(80, 0), QColor(245, 197, 24));
    editor.setInspecting(Inspecting::timeline);
    const QColor half = painted(picked).pixelColor(80, 0);
    const QColor raised = Theme::raised();
    // At half strength each channel is the mean of the border colour and the raised colour under
    // it; the 2 leaves room for rounding.
    EXPECT_NEAR(half.red(), (245 + raised.red()) / 2, 2);
    EXPECT_NEAR(half.green(), (197 + raised.green()) / 2, 2);
    EXPECT_EQ(painted(shown).pixelColor(80, 0), raised);
}

TEST(SkimmedStillFootage, TheRestPictureComesFromTheSourcesFilmstrip) {
    Project project = BrowserTesting::oneSource(0);
    project.sources[0].path = TestMedia::frames().string();
    project.sources[0].length = 2;
    EditorHarness harness(project);
    harness.editor->setMissing({});
    QWidget view;
    SkimmedStill stills(*harness.editor, view);
    const SkimmedStill::Shown shown{project.sources[0].id, {0, 2}, 1.5, false};
    // Every call paints again, so polling it both sends the request and notices the picture once
    // it is in.
    const auto middle = [&] {
        QImage canvas(160, 90, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        stills.paint(painter, QRectF(0, 0, 160, 90), shown.source, shown);
        return canvas.pixelColor(80, 45);
    };
    ASSERT_EQ(middle(), Theme::raised());
    // A picture within half a second of second 1 (picture 25 of 25 a second), each picture a grey
    // that tells its index.
    EXPECT_TRUE(waitFor([&] { return middle() != Theme::raised(); }));
    EXPECT_NEAR(TestMedia::frameIndexOf(middle().red()), 25, 12);
}

}  // namespace
}  // namespace tarvi
