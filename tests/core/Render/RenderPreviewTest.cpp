#include <gtest/gtest.h>

#include "core/Playbooks/Playbooks.h"
#include "core/Render/Renderer.h"
#include "core/Render/RenderFixture.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

using namespace renderTest;

const Uuid kPreviewSource = Uuid::random();

struct Layout {
    std::string name;
    Shot shot;
};

// A picture for the overlay: a magenta square with a white border. Each test writes its own,
// since the tests of this suite run in parallel processes.
std::filesystem::path overlayPicture(const std::filesystem::path& folder) {
    const auto path = folder / "overlay-picture.png";
    const Image square = graphics::constantColour(kMagenta)
                             .cropped({10, 10, 180, 180})
                             .composited(graphics::constantColour({1, 1, 1, 1}).cropped({0, 0, 200, 200}));
    graphics::Png::write(square.render({0, 0, 200, 200}), path);
    return path;
}

// One vertical frame of each layout with a caption and a picture overlay, drawn through the
// playbook stage and written as PNG for a person to look at; the assertions check where the
// panels, the caption and the overlay sit.
class RenderPreview : public ::testing::TestWithParam<Layout> {
protected:
    Plan plan() const {
        Plan plan;
        plan.frame = frameSize(Video::Aspect::vertical);
        plan.style = CaptionStyle::pop();
        Shot shot = GetParam().shot;
        shot.source = kPreviewSource;
        plan.shots = {PlacedShot{.start = 0, .end = 10, .shot = shot}};
        plan.framings[kPreviewSource] = Framing();
        if (shot.playbook) plan.layouts[*shot.playbook] = *Playbooks::find(*shot.playbook);
        const Book sticker = *Playbooks::find("stock.picture-sticker");
        plan.overlays.emplace_back(0, 10, Overlay{.playbook = "stock.picture-sticker", .source = kPreviewSource}, sticker,
                                   sticker.values(PlaybookValues{{"picture", overlayPicture(folder_.path()).string()}}));
        plan.cues = {CaptionCue{.start = 0, .end = 10, .text = "every frame tells the story"}};
        return plan;
    }

private:
    TemporaryFolder folder_;
};

TEST_P(RenderPreview, PanelsCaptionAndOverlaySitWhereTheLayoutPutsThem) {
    const Plan withCaption = plan();
    Plan withoutCaption = withCaption;
    withoutCaption.cues.clear();
    CaptionCache captions;
    const Image picture = sourcePicture();
    const PixelBuffer frame = pixelsOf(Renderer::render(picture, kPreviewSource, withCaption, 1, captions), withCaption);
    const PixelBuffer bare = pixelsOf(Renderer::render(picture, kPreviewSource, withoutCaption, 1, captions), withCaption);
    graphics::Png::write(frame, previewFolder() / (GetParam().name + ".png"));

    const Rect caption = differing(frame, bare);
    ASSERT_FALSE(caption.isEmpty());
    const bool onSeam = GetParam().shot.layout == Shot::Layout::split;
    const double expectedY = (onSeam ? 0.5 : withCaption.style.y.value_or(0.3)) * 1920;
    EXPECT_NEAR(caption.midY(), expectedY, 30) << "the caption's centre";
    EXPECT_NEAR(caption.midX(), 540, 30);
    EXPECT_LT(caption.width, 0.86 * 1080 + 60);
    // The picture sticker: 0.36 of the width wide, centred at (0.7, 0.4).
    EXPECT_TRUE(isMagenta(at(frame, 756, 768))) << "the overlay";

    if (GetParam().shot.playbook) {
        // Face on top: the face fills the upper half, the content the lower one.
        EXPECT_TRUE(isGreen(at(frame, 60, 300)));
        EXPECT_TRUE(isRed(at(frame, 540, 1500)));
        EXPECT_FALSE(isGreen(at(frame, 60, 1500)));
        return;
    }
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
                                           Layout{"face", Shot{.layout = Shot::Layout::face}},
                                           Layout{"layout_playbook", Shot{.playbook = "stock.layout.top"}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tarvi
