/*
 * Builds video compositions from projects with real and missing media, and checks the timeline,
 * tracks and frame rate that come out, then the drawing done from them. VideoComposition::make
 * lays the cuts on a timeline of ticks, 600 to the second, and gives one instruction per cut. An
 * instruction names the track its picture comes from, or none when there is nothing to read. The
 * later tests go on to the drawing side: Compositor refuses an instruction that is not a cut and
 * turns stored pictures upright, and a CompositionRenderer draws whatever plan the shared box
 * holds at that moment.
 */
#include "core/Render/VideoComposition.h"

#include <gtest/gtest.h>

#include "core/Render/Compositor.h"
#include "core/Render/CutInstruction.h"
#include "MediaProject.h"
#include "platform/graphics/Generators.h"
#include "platform/media/CompositionRenderer.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// A wrong index throws from at() and an instruction of another type throws std::bad_cast, so
// either one fails the test. The result points into the composition, which must outlive it.
const CutInstruction& cutAt(const VideoComposition& made, std::size_t index) {
    return dynamic_cast<const CutInstruction&>(*made.video.instructions.at(index));
}

TEST(VideoComposition, CutsLieEndToEndOnTheirSourcesTracks) {
    Project project;
    const Uuid s = mediaTest::addSource(project, TestMedia::frames());
    const Uuid t = mediaTest::addSource(project, TestMedia::frames());
    const Uuid gone = mediaTest::addSource(project, "/nowhere/gone.mp4");
    Video video{.number = 1};
    video.cuts = {Cut{.source = s, .start = 2.0, .end = 5.0}, Cut{.source = gone, .start = 0, .end = 1},
                  Cut{.source = t, .start = 10.0, .end = 11.5}, Cut::generated("title", 1, std::nullopt, 2)};

    // The missing source is named in the set, so its cut keeps its second on the timeline but gets
    // no track.
    const auto made = VideoComposition::make(video, project, {gone}, "", std::nullopt, std::nullopt);
    ASSERT_EQ(made.video.instructions.size(), 4U);
    // Lengths become ticks at 600 a second, and each cut starts where the one before ended: 3 s is
    // 1800, the missing second 600 from 1800, 1.5 s is 900 from 2400, and the 2 s title 1200 from
    // 3300. The sum, 4500, is the asset's duration.
    EXPECT_EQ(cutAt(made, 0).timeRange, (TickRange{0, 1800}));
    EXPECT_EQ(cutAt(made, 1).timeRange, (TickRange{1800, 600}));
    EXPECT_EQ(cutAt(made, 2).timeRange, (TickRange{2400, 900}));
    EXPECT_EQ(cutAt(made, 3).timeRange, (TickRange{3300, 1200}));
    EXPECT_EQ(made.asset.duration(), 4500);
    // Tracks in first-appearance order: S's picture and sound, then T's.
    ASSERT_EQ(made.asset.tracks().size(), 4U);
    // Track ids count from 1 with picture before sound, so S has 1 and 2, and T's picture is 3.
    // The missing source takes no id in between.
    EXPECT_EQ(cutAt(made, 0).track, 1);
    EXPECT_EQ(cutAt(made, 0).source, s);
    EXPECT_EQ(cutAt(made, 2).track, 3);
    const auto& sPicture = made.asset.track(1)->segments;
    ASSERT_EQ(sPicture.size(), 1U);
    // The segment reads from 2.0 s into the source, 2.0 × 600 = 1200, while its target is counted
    // on the video's own timeline.
    EXPECT_EQ(sPicture[0].sourceStart, 1200);
    EXPECT_EQ(sPicture[0].target, (TickRange{0, 1800}));
    EXPECT_EQ(made.asset.track(3)->segments.at(0).target, (TickRange{2400, 900}));
    // The missing source and the generated title are treated alike: no track, no source, nothing
    // to wait for, and orientation 1, which is no turn.
    for (std::size_t empty : {1U, 3U}) {
        EXPECT_FALSE(cutAt(made, empty).track);
        EXPECT_FALSE(cutAt(made, empty).source);
        EXPECT_TRUE(cutAt(made, empty).requiredSourceTrackIds.empty());
        EXPECT_EQ(cutAt(made, empty).upright, 1);
    }
    EXPECT_EQ(made.video.frameDuration.timescale, 25);
    EXPECT_EQ(made.video.renderSize, (PixelSize{1080, 1920}));
    EXPECT_FALSE(made.audioMix);
}

TEST(VideoComposition, AGivenFrameRateWinsOverTheFootagesAsAWholeNumber) {
    Project project;
    Video video{.number = 1};
    video.cuts = {Cut{.source = mediaTest::addSource(project, TestMedia::frames()), .start = 0, .end = 1}};
    const struct {
        std::optional<double> given;
        std::int32_t frames;
    } cases[] = {{60, 60}, {23.976, 24}, {29.5, 30}, {24.4, 24}, {std::nullopt, 25}};
    // A given rate is rounded to the nearest whole number with halves going up, so 29.5 gives 30
    // and 24.4 gives 24. A frame then lasts 1/rate of a second. With no rate given, the footage
    // decides, here 25.
    for (const auto& [given, frames] : cases) {
        const auto made = VideoComposition::make(video, project, {}, "", std::nullopt, given);
        EXPECT_EQ(made.video.frameDuration.value, 1) << given.value_or(0);
        EXPECT_EQ(made.video.frameDuration.timescale, frames) << given.value_or(0);
    }
}

TEST(VideoComposition, OrientationOfTransforms) {
    // Turns map to the EXIF numbers 6, 3 and 8. A mirroring gives 1 like the identity, with or
    // without a quarter turn, so a mirrored picture is left as stored.
    const struct {
        VideoComposition::Transform transform;
        int orientation;
    } cases[] = {{{0, 1, -1, 0}, 6}, {{-1, 0, 0, -1}, 3}, {{0, -1, 1, 0}, 8}, {{-1, 0, 0, 1}, 1}, {{1, 0, 0, 1}, 1}};
    for (const auto& c : cases) EXPECT_EQ(VideoComposition::orientation(c.transform), c.orientation);
    EXPECT_EQ(VideoComposition::orientation(VideoComposition::transformOf({.quarterTurns = 3, .mirrored = false})), 8);
    EXPECT_EQ(VideoComposition::orientation(VideoComposition::transformOf({.quarterTurns = 1, .mirrored = true})), 1);
}

TEST(VideoComposition, SourceRateIsTheHighestWholeRateUpToSixty) {
    TemporaryFolder folder;
    // The counter gives each clip its own file name, as all the cases share one folder.
    int made = 0;
    const auto clip = [&](const std::string& rate) {
        const Path file = folder.path() / (std::to_string(++made) + ".mp4");
        TestMedia::ffmpeg("-f lavfi -i color=size=16x16:rate=" + rate + ":duration=0.2 -c:v libx264 -preset ultrafast '" +
                          file.string() + "'");
        return file;
    };
    const struct {
        std::vector<std::string> rates;
        double expected;
    } cases[] = {{{"30000/1001", "25"}, 30}, {{"120000/1001"}, 60}, {{"24000/1001"}, 24}, {{}, 30}};
    for (const auto& c : cases) {
        Project project;
        Video video;
        for (const auto& rate : c.rates)
            video.cuts.push_back(Cut{.source = mediaTest::addSource(project, clip(rate)), .start = 0, .end = 0.1});
        // Each case also has a cut whose file does not exist and which is not listed as missing,
        // so the rate must come from the readable clips alone. 29.97 beats 25 and rounds to 30,
        // 119.88 is held at 60, and with no readable clip the answer is 30.
        const Uuid unreadable = mediaTest::addSource(project, folder.path() / "none.mp4");
        video.cuts.push_back(Cut{.source = unreadable, .start = 0, .end = 1});
        EXPECT_EQ(VideoComposition::sourceRate(video, project, {}), c.expected);
    }
}

TEST(Compositor, AnotherInstructionIsAFrameError) {
    const CompositionInstruction other({0, 600}, {});
    // The request holds the address of the instruction, so the instruction has to stay alive until
    // the draw is over.
    const FrameRequest request(&other, 0, {8, 8}, [](int) { return std::nullopt; });
    try {
        Compositor::draw(request);
        FAIL();
    } catch (const FrameError& error) {
        EXPECT_STREQ(error.what(), "A frame could not be drawn.");
    }
}

TEST(Compositor, UprightTurnsSidewaysPicturesAndStartsThemAtZero) {
    // Stored 2 × 1: red on the left, blue on the right.
    graphics::PixelBuffer pixels(2, 1);
    pixels.at(0, 0) = graphics::Pixel::pack(255, 255, 0, 0);
    pixels.at(1, 0) = graphics::Pixel::pack(255, 0, 0, 255);
    const graphics::Image stored(std::move(pixels));
    // 6: a quarter clockwise, so the left (red) side ends on top; 8 the other way.
    for (const auto& [orientation, top] : {std::pair{6, 0xFFFF0000U}, std::pair{8, 0xFF0000FFU}}) {
        const auto upright = Compositor::upright(stored, orientation);
        EXPECT_EQ(upright.extent().x, 0);
        EXPECT_EQ(upright.extent().y, 0);
        // The rectangle is fixed at the origin, so the turned picture is found here only because
        // upright() moves its corner back to zero. The 2 × 1 picture has become 1 × 2.
        const auto shown = upright.render({0, 0, 1, 2});
        ASSERT_EQ(shown.height(), 2);
        EXPECT_EQ(shown.at(0, 0), top) << orientation;
    }
}

TEST(PlanBox, ASwappedPlanShowsFromTheNextFrame) {
    TemporaryFolder folder;
    Project project;
    Video video{.number = 1, .aspect = Video::Aspect::square};
    video.cuts = {Cut{.source = mediaTest::addSource(project, mediaTest::colourClip(folder.path(), "red")), .start = 0, .end = 1}};
    auto made = VideoComposition::make(video, project, {}, "", std::nullopt, 30.0);
    // The box stays reachable here after the asset and instructions have moved into the renderer,
    // and it is the way to change the plan from outside.
    const auto box = made.box;
    CompositionRenderer renderer(std::move(made.asset), std::move(made.video), std::move(made.audioMix), 2);
    const auto centre = [](const graphics::PixelBuffer& frame) { return frame.at(frame.width() / 2, frame.height() / 2); };
    EXPECT_GT(graphics::Pixel::red(centre(renderer.frame(3))), 200U);
    // Both frames lie inside the same one-second cut, so the change from red to 0, a fully
    // transparent pixel, can only come from the new plan.
    box->setPlan(Plan());  // a plan without shots draws nothing
    EXPECT_EQ(centre(renderer.frame(4)), 0U);
}

}  // namespace
}  // namespace tarvi
