#include <gtest/gtest.h>

#include "core/Render/Renderer.h"
#include "core/Render/RenderFixture.h"

namespace tarvi {
namespace {

using namespace renderTest;

const Uuid kSource = Uuid::random();

struct Layout {
    std::string name;
    Shot shot;
};

// One vertical frame of each built-in layout with a caption and an overlay, written as PNG for a
// person to look at; the assertions check where the panels and the caption sit.
class RenderPreview : public ::testing::TestWithParam<Layout> {
protected:
    Plan plan() const {
        Plan plan;
        plan.frame = frameSize(Video::Aspect::vertical);
        plan.style = CaptionStyle::pop();
        Shot shot = GetParam().shot;
        shot.source = kSource;
        plan.shots = {PlacedShot{.start = 0, .end = 10, .shot = shot}};
        plan.framings[kSource] = Framing();
        plan.overlays = {PlacedOverlay(0, 10, Overlay{}, Book{}, {})};
        plan.cues = {CaptionCue{.start = 0, .end = 10, .text = "every frame tells the story"}};
        return plan;
    }
};

TEST_P(RenderPreview, PanelsAndCaptionSitWhereTheLayoutPutsThem) {
    const Plan withCaption = plan();
    Plan withoutCaption = withCaption;
    withoutCaption.cues.clear();
    CaptionCache captions;
    const MarkerPainter painter;
    const Image picture = sourcePicture();
    const PixelBuffer frame = pixelsOf(Renderer::render(picture, kSource, withCaption, 1, captions, painter), withCaption);
    const PixelBuffer bare = pixelsOf(Renderer::render(picture, kSource, withoutCaption, 1, captions, painter), withCaption);
    graphics::Png::write(frame, previewFolder() / (GetParam().name + ".png"));

    const Rect caption = differing(frame, bare);
    ASSERT_FALSE(caption.isEmpty());
    const bool onSeam = GetParam().shot.layout == Shot::Layout::split;
    const double expectedY = (onSeam ? 0.5 : withCaption.style.y.value_or(0.3)) * 1920;
    EXPECT_NEAR(caption.midY(), expectedY, 30) << "the caption's centre";
    EXPECT_NEAR(caption.midX(), 540, 30);
    EXPECT_LT(caption.width, 0.86 * 1080 + 60);
    EXPECT_TRUE(isMagenta(at(frame, 540, 700))) << "the overlay";

    switch (GetParam().shot.layout) {
        case Shot::Layout::split:
            EXPECT_FALSE(isGreen(at(frame, 60, 900)));
            EXPECT_TRUE(isGreen(at(frame, 60, 1020)));
            EXPECT_TRUE(isRed(at(frame, 540, 300)));
            break;
        case Shot::Layout::content:
            EXPECT_TRUE(isRed(at(frame, 540, 1800)));
            EXPECT_FALSE(isGreen(at(frame, 60, 1800)));
            break;
        case Shot::Layout::face:
            EXPECT_TRUE(isGreen(at(frame, 60, 60)));
            EXPECT_TRUE(isGreen(at(frame, 1020, 1860)));
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RenderPreview,
                         ::testing::Values(Layout{"split", Shot{.layout = Shot::Layout::split}},
                                           Layout{"content", Shot{.layout = Shot::Layout::content}},
                                           Layout{"face", Shot{.layout = Shot::Layout::face}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tarvi
