#include <gtest/gtest.h>

#include "core/Render/Crop.h"

namespace tarvi {
namespace {

using graphics::Rect;
using graphics::Size;

constexpr Size kLandscape{1920, 1080};
constexpr Size kVertical{1080, 1920};

void expectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

TEST(Crop, AFrameAtLeastAsWideAsTallShowsTheWholePictureWhateverTheLayout) {
    for (Shot::Layout layout : {Shot::Layout::split, Shot::Layout::face}) {
        const auto panels = Crop::panels(Shot{.layout = layout}, 1, Framing(), kLandscape, {1080, 1080});
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0], (Panel{{420, 0, 1080, 1080}, {0, 0, 1080, 1080}}));
    }
}

TEST(Crop, TheFocusPlacesTheCropAcrossAndItIsCentredDown) {
    // Frames at least as wide as tall crop the whole picture; a portrait frame's content layout
    // crops the content box, here the whole picture too.
    const struct {
        const char* name;
        Shot::Layout layout;
        Size picture;
        Size frame;
        double zoom;
        Size crop;
    } frames[] = {
        {"square", Shot::Layout::face, kLandscape, {1080, 1080}, 1, {1080, 1080}},
        {"horizontal", Shot::Layout::split, kLandscape, kLandscape, 2, {960, 540}},
        {"square, upright picture", Shot::Layout::face, {1080, 1920}, {1080, 1080}, 1, {1080, 1080}},
        {"portrait", Shot::Layout::content, kLandscape, {1080, 1350}, 1, {864, 1080}},
    };
    for (const auto& each : frames)
        for (const std::optional<double> focus : {std::optional<double>(), std::optional(0.0), std::optional(0.25), std::optional(1.0)}) {
            SCOPED_TRACE(::testing::Message() << each.name << ", focus " << focus.value_or(-1));
            const auto panels = Crop::panels(Shot{.layout = each.layout, .focus = focus}, each.zoom, Framing(),
                                             each.picture, each.frame);
            ASSERT_EQ(panels.size(), 1u);
            const double across = (each.picture.width - each.crop.width) * focus.value_or(0.5);
            const double down = (each.picture.height - each.crop.height) / 2;
            expectNear(panels[0].source, {across, down, each.crop.width, each.crop.height});
            EXPECT_EQ(panels[0].frame, (Rect{0, 0, each.frame.width, each.frame.height}));
        }
}

TEST(Crop, ASplitDividesTheFrameAtItsShare) {
    const auto panels = Crop::panels(Shot{.playbook = "missing.layout"}, 1, Framing(), kLandscape, kVertical);
    ASSERT_EQ(panels.size(), 2u) << "a shot naming a playbook falls back to the split";
    EXPECT_EQ(panels[0].frame, (Rect{0, 0, 1080, 960}));
    EXPECT_EQ(panels[1].frame, (Rect{0, 960, 1080, 960}));
    // Content: the whole picture cut to 1080:960, centred. Face: its box cut to the same shape,
    // centred across, a quarter of the way down.
    expectNear(panels[0].source, {352.5, 0, 1215, 1080});
    expectNear(panels[1].source, {1176.6, 475.2, 680.4, 604.8});

    const auto portrait = Crop::panels(Shot{.split = 0.45}, 1, Framing(), kLandscape, {1080, 1350});
    EXPECT_EQ(portrait[0].frame, (Rect{0, 0, 1080, 608})) << "607.5 rounds away from zero";
    EXPECT_EQ(portrait[1].frame, (Rect{0, 608, 1080, 742}));
}

TEST(Crop, ASplitsFocusMovesItsUpperPanelNeverItsFacePanel) {
    // Face box (960, 0, 480, 1080), zoomed twice: the 9:8 face crop is 240 × 213.3, smaller than
    // its box both ways. The content crop (1215 × 1080 for 9:8) halves to 607.5 × 540.
    Framing framing;
    framing.face = {0.5, 0, 0.25, 1};
    Framing withEyes = framing;
    withEyes.eyes = Spot{0.6, 0.3};  // (1152, 324)
    const double faceWidth = 240, faceHeight = 480 / 1.125 / 2;
    const struct {
        const char* name;
        Framing framing;
        Rect lower;
    } faces[] = {
        // Without eyes: centred across, a quarter of the way down.
        {"without eyes", framing, {960 + (480 - faceWidth) / 2, (1080 - faceHeight) / 4, faceWidth, faceHeight}},
        // With eyes: across around them, down with them 0.42 of the crop's height below its top.
        {"with eyes", withEyes, {1152 - faceWidth / 2, 324 - 0.42 * faceHeight, faceWidth, faceHeight}},
    };
    for (const auto& face : faces)
        for (const std::optional<double> focus : {std::optional<double>(), std::optional(0.0), std::optional(1.0)}) {
            SCOPED_TRACE(::testing::Message() << face.name << ", focus " << focus.value_or(-1));
            const auto panels = Crop::panels(Shot{.layout = Shot::Layout::split, .focus = focus}, 2, face.framing,
                                             kLandscape, kVertical);
            ASSERT_EQ(panels.size(), 2u);
            expectNear(panels[0].source, {(1920 - 607.5) * focus.value_or(0.5), 270, 607.5, 540});
            expectNear(panels[1].source, face.lower);
        }
}

TEST(Crop, ZoomShrinksTheCropAboutTheSameAnchorAndNeverWidensIt) {
    const Shot shot{.layout = Shot::Layout::content};
    const auto plain = Crop::panels(shot, 1, Framing(), kLandscape, kVertical)[0];
    EXPECT_EQ(Crop::panels(shot, 0.5, Framing(), kLandscape, kVertical)[0], plain);
    const auto zoomed = Crop::panels(shot, 2, Framing(), kLandscape, kVertical)[0];
    EXPECT_DOUBLE_EQ(zoomed.source.width, plain.source.width / 2);
    EXPECT_DOUBLE_EQ(zoomed.source.height, plain.source.height / 2);
    EXPECT_DOUBLE_EQ(zoomed.source.midX(), plain.source.midX());
    EXPECT_DOUBLE_EQ(zoomed.source.midY(), plain.source.midY());
}

TEST(Crop, FocusIsHeldToTheBox) {
    const auto at = [](double focus) {
        return Crop::panels(Shot{.layout = Shot::Layout::content, .focus = focus}, 1, Framing(), kLandscape, kVertical)[0].source;
    };
    EXPECT_EQ(at(-0.3), at(0));
    EXPECT_DOUBLE_EQ(at(0).x, 0);
    EXPECT_EQ(at(1.7), at(1));
    EXPECT_DOUBLE_EQ(at(1).maxX(), 1920);
}

TEST(Crop, TheFaceFollowsTheEyesWithinItsBox) {
    Framing framing;
    framing.face = {0.5, 0.2, 0.5, 0.8};  // (960, 216, 960, 864) in pixels
    // Eyes near the right edge: the crop (486 × 864) stays inside the box.
    framing.eyes = Spot{0.99, 0.3};
    const auto face = Crop::panels(Shot{.layout = Shot::Layout::face}, 1, framing, kLandscape, kVertical)[0].source;
    expectNear(face, {1920 - 486, 216, 486, 864});

    // Eyes mid-box, pushed in: the eyes sit 0.42 of the crop's height below its top.
    framing.eyes = Spot{0.75, 0.6};
    const auto zoomed = Crop::panels(Shot{.layout = Shot::Layout::face}, 2, framing, kLandscape, kVertical)[0].source;
    expectNear(zoomed, {1440 - 121.5, 648 - 0.42 * 432, 243, 432});

    // A focus moves it across, the eyes still set the height.
    const auto focused =
        Crop::panels(Shot{.layout = Shot::Layout::face, .focus = 0}, 2, framing, kLandscape, kVertical)[0].source;
    EXPECT_DOUBLE_EQ(focused.x, 960);
    EXPECT_DOUBLE_EQ(focused.y, zoomed.y);
}

TEST(Crop, EyesBeyondTheFaceBoxPutTheCropOnItsEdges) {
    Framing framing;
    framing.face = {0.8, 0.8, 0.05, 0.05};  // (1536, 864, 96, 54) in pixels
    framing.eyes = Spot{0.1, 0.1};
    const auto lower = Crop::panels(Shot{}, 1, framing, kLandscape, kVertical)[1].source;
    EXPECT_DOUBLE_EQ(lower.x, 1536);
    EXPECT_DOUBLE_EQ(lower.y, 864);
}

TEST(Crop, AFaceWithoutEyesSitsAQuarterDownItsBox) {
    const auto face = Crop::panels(Shot{.layout = Shot::Layout::face}, 2, Framing(), kLandscape, kVertical)[0].source;
    // Face box (1152, 475.2, 729.6, 604.8); the 9:16 crop 340.2 × 604.8 halved by the zoom.
    expectNear(face, {1152 + (729.6 - 170.1) / 2, 475.2 + (604.8 - 302.4) * 0.25, 170.1, 302.4});
}

}  // namespace
}  // namespace tarvi
