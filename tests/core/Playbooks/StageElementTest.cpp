/*
 * Checks the picture a layer turns into before it is moved or blended: shapes, text, picture
 * files, slots, videos and replays of a recording. Tests build a scene of one layer, adjust its
 * placement, plan, source or framing as the case needs, and hand its context to element(), which
 * gives a Made with the picture, its scale and whether it is fixed, or nothing. Other tests call
 * shape(), file(), slot(), panel() and rounded() directly. In pictures y runs upwards from the
 * bottom left, while the rows of a PixelBuffer run downwards from the top.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/Playbooks/StageElement.h"
#include "platform/graphics/Generators.h"
#include "platform/graphics/Png.h"
#include "tests/core/Playbooks/StageTesting.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMedia.h"

namespace tarvi::Stage {
namespace {

using graphics::Image;
using graphics::Rect;
namespace Pixel = graphics::Pixel;

// A scene of one layer; "missing" and "title" are declared parameters without a value.
testing::LayerScene scene(const std::string& layer, double width = 1080, double height = 1920) {
    // The layer's text is put into the array as it stands, so it has to be one whole JSON object.
    return {testing::placed(R"({"name": "E", "params": {"missing": {"type": "number"}, "title": {"type": "text"}},
                                "layers": [)" + layer + "]}"),
            testing::smallPlan(width, height)};
}

TEST(StageElement, ShapesTakeTheirSizeFromWAndH) {
    struct Case {
        std::string layer;
        Rect extent;
        bool fixed;
    };
    // On the 1080 × 1920 frame the defaults are half the width, 540, and a tenth of the height,
    // 192. With "w" alone the shape is square, 0.3 × 1080 = 324 each way; with "h" alone the width
    // stays 540. A parameter without a value counts as no "w" at all, and "fill" takes the whole
    // frame whatever "w" says.
    const Case cases[] = {
        {R"({"shape": "rect"})", {0, 0, 540, 192}, false},
        {R"({"shape": "rect", "w": 0.3})", {0, 0, 324, 324}, false},
        {R"({"shape": "round", "h": 0.25})", {0, 0, 540, 480}, false},
        {R"({"shape": "rect", "w": "$missing", "h": 0.1})", {0, 0, 540, 192}, false},
        {R"({"shape": "rect", "fill": true, "w": 0.2})", {0, 0, 1080, 1920}, true},
    };
    for (const Case& c : cases) {
        const auto s = scene(c.layer);
        const std::optional<Made> made = element(s.context());
        ASSERT_TRUE(made) << c.layer;
        EXPECT_EQ(made->image.extent(), c.extent) << c.layer;
        EXPECT_EQ(made->fixed, c.fixed) << c.layer;
        EXPECT_EQ(made->scale, 1) << c.layer;
    }
}

TEST(StageElement, RoundShapesHoldTheirRadiusWithinHalfTheShorterSide) {
    // The radius of a 200 × 100 shape can be 50 at most, so 0.8 is held there. The circle comes
    // out just as round although it is given only 0.1.
    const Image round = *shape("round", {0, 0, 200, 100}, {1, 1, 1, 1}, 0.8);
    const Image circle = *shape("circle", {0, 0, 200, 100}, {1, 1, 1, 1}, 0.1);
    // Both are pill-shaped: the corner pixel is clear, the middle of the left edge is not.
    for (const Image& image : {round, circle}) {
        EXPECT_EQ(Pixel::alpha(image.render({1, 1, 1, 1}).at(0, 0)), 0u);
        EXPECT_EQ(Pixel::alpha(image.render({2, 50, 1, 1}).at(0, 0)), 255u);
    }
    const Image ring = *shape("ring", {0, 0, 200, 200}, {1, 1, 1, 1}, 0.2);
    // Inset by 8 with a line of 12 centred on the inset edge: ink from 2 to 14 pixels in.
    EXPECT_EQ(Pixel::alpha(ring.render({8, 100, 1, 1}).at(0, 0)), 255u);
    // Pixel 0 lies outside the line and pixel 100 in the open middle, so both are clear.
    EXPECT_EQ(Pixel::alpha(ring.render({0, 100, 1, 1}).at(0, 0)), 0u);
    EXPECT_EQ(Pixel::alpha(ring.render({100, 100, 1, 1}).at(0, 0)), 0u);
}

TEST(StageElement, AGradientRectFadesFromTopToBottom) {
    const auto s = scene(R"({"shape": "rect", "color": "FF0000", "gradient": "0000FF", "w": 0.1, "h": 0.1})");
    const Image image = element(s.context())->image;
    // The shape is 108 × 192 and y runs upwards: 190 is near the top, where "color" stands, and 1
    // near the bottom, where "gradient" does.
    const std::uint32_t top = image.render({5, 190, 1, 1}).at(0, 0), bottom = image.render({5, 1, 1, 1}).at(0, 0);
    EXPECT_GT(Pixel::red(top), 240u);
    EXPECT_GT(Pixel::blue(bottom), 240u);
    // A round shape ignores the gradient: close to its bottom edge it is still red. The sample is
    // taken near the middle of the width, clear of the rounded corners.
    const auto round = scene(R"({"shape": "round", "color": "FF0000", "gradient": "0000FF", "w": 0.1, "h": 0.1})");
    EXPECT_GT(Pixel::red(element(round.context())->image.render({50, 5, 1, 1}).at(0, 0)), 240u);
}

// A picture file of the given size in the folder.
Path writePicture(const Path& folder, const std::string& name, int width, int height) {
    graphics::PixelBuffer pixels(width, height);
    for (auto& p : pixels.pixels()) p = 0xFF336699;
    const Path file = folder / name;
    // The name may include a folder, as in "assets/a.png", which has to exist before the file can
    // be written.
    std::filesystem::create_directories(file.parent_path());
    graphics::Png::write(pixels, file);
    return file;
}

TEST(StageElement, PicturesAreCroppedToWByHAndScaled) {
    TemporaryFolder folder;
    const Path file = writePicture(folder.path(), "wide.png", 1000, 500);
    auto s = scene(R"({"image": ")" + file.string() + R"(", "w": 0.5, "h": 0.25})");
    const std::optional<Made> made = element(s.context());
    ASSERT_TRUE(made);
    // 540 : 480 of a 1000 × 500 picture: its full height, 562.5 wide, centred.
    EXPECT_NEAR(made->image.extent().width, 562.5, 1e-9);
    EXPECT_EQ(made->image.extent().height, 500);
    // The crop keeps its place in the picture instead of moving to 0: (1000 − 562.5) / 2 = 218.75
    // is cut from each side.
    EXPECT_NEAR(made->image.extent().x, 218.75, 1e-9);
    // The picture keeps its own pixels, and the scale says how to bring it to the 540 asked for:
    // 540 / 562.5 = 0.96.
    EXPECT_NEAR(made->scale, 540 / 562.5, 1e-12);
}

TEST(StageElement, FilePathsStayInsideTheirFolders) {
    TemporaryFolder root;
    const Path book = root.path() / "Book.tvplay";
    const Path project = root.path() / "P.tvproj";
    // Each picture has a width of its own, so the width that comes back tells which file was read:
    // 4 and 8 from the playbook, 6 from the project, 10 from the folder around both.
    writePicture(book, "assets/a.png", 4, 4);
    writePicture(project, "media/b.png", 6, 6);
    writePicture(book, "media/c.png", 8, 8);
    writePicture(root.path(), "secret.png", 10, 10);
    auto s = scene(R"({"shape": "rect"})");
    s.placement.book.folder = book;
    struct Case {
        std::string path;
        bool withProject;
        std::optional<double> width;
    };
    // "assets" paths are looked up in the playbook's folder, "media" paths in the project's, or in
    // the playbook's when there is no project. A path may contain ".." as long as it ends inside
    // that folder; one that climbs out gives nothing. An absolute path is taken as it is.
    const Case cases[] = {
        {"assets/a.png", true, 4},
        {"assets/../assets/a.png", true, 4},
        {"media/b.png", true, 6},
        {"media/c.png", false, 8},
        {"../secret.png", true, std::nullopt},
        {"assets/../../secret.png", true, std::nullopt},
        {"media/../../secret.png", true, std::nullopt},
        {"media/../../secret.png", false, std::nullopt},
        {(root.path() / "secret.png").string(), true, 10},
        {"", true, std::nullopt},
    };
    for (const Case& c : cases) {
        s.plan.project = c.withProject ? std::optional<Path>(project) : std::nullopt;
        const std::optional<Image> image = file(c.path, s.context());
        // Turning the picture into an optional width lets one comparison cover both a wrong file
        // and no file.
        EXPECT_EQ(image ? std::optional<double>(image->extent().width) : std::nullopt, c.width) << c.path;
    }
    // A stock playbook has no folder: its relative paths give nothing.
    s.placement.book.folder.reset();
    EXPECT_FALSE(file("assets/a.png", s.context()));
}

TEST(StageElement, TextTakesTheLayersSizeOrTheStylesOr84) {
    const auto unsized = scene(R"({"text": "Hi", "style": "nothing-like-it"})");
    const auto big = scene(R"({"text": "Hi", "size": 168})");
    const auto a = element(unsized.context()), b = element(big.context());
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    // 168 is twice the 84 that an unknown style falls back to. Asking for 1.6 times the height
    // rather than 2 leaves room for whatever does not grow in step.
    EXPECT_GT(b->image.extent().height, 1.6 * a->image.extent().height);
    // A declared parameter without a value draws nothing, the same as an empty text. The temporary
    // scene lives until the full expression ends, so it still exists while element() runs.
    EXPECT_FALSE(element(scene(R"({"text": "$title"})").context()));
    EXPECT_FALSE(element(scene(R"({"text": ""})").context()));
}

TEST(StageElement, SlotsShowTheBelowPictureTheSourceBoxesOrNothing) {
    auto s = scene(R"({"slot": "under"})", 200, 400);
    // The colour has no edges of its own; the slot cuts it to the 200 × 400 frame.
    s.below = graphics::constantColour({0, 1, 0, 1});
    const std::optional<Made> under = element(s.context());
    ASSERT_TRUE(under);
    EXPECT_EQ(under->image.extent(), (Rect{0, 0, 200, 400}));
    EXPECT_EQ(under->scale, 1);

    auto face = scene(R"({"slot": "face"})", 200, 400);
    // Without a source picture there is nothing to cut a face from.
    EXPECT_FALSE(slot(std::string("face"), face.context()));
    face.source = graphics::constantColour({1, 0, 0, 1}).cropped({0, 0, 1000, 500});
    // The box is in fractions of the source: 0.4 × 1000 by 0.6 × 500 gives a cut of 400 × 300,
    // moved to start at 0, 0.
    face.framing.face = Box{0.5, 0.2, 0.4, 0.6};
    const std::optional<Image> cut = slot(std::string("face"), face.context());
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->extent(), (Rect{0, 0, 400, 300}));

    // A stretch is two numbers with the end after the start. These have one number, run backwards,
    // hold letters or have a part too many.
    for (const std::string word : {"rec:5", "rec:8-4", "rec:a-b", "rec:1-2-3"}) {
        auto rec = scene(R"({"slot": ")" + word + R"("})", 200, 400);
        rec.plan.sources[rec.placement.overlay.source] = "/nonexistent/recording.mp4";
        EXPECT_FALSE(element(rec.context())) << word;
    }
}

TEST(StageElement, FacePanelsPutTheEyes42PercentDown) {
    auto s = scene(R"({"slot": "face", "w": 0.5, "h": 0.5})", 200, 400);
    // A source whose rows are told apart by their green value.
    graphics::PixelBuffer rows(100, 200);
    // The green value is the row number, and 200 rows fit into one byte, so a rendered pixel tells
    // which source row it came from.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 100; ++x) rows.at(x, y) = graphics::Pixel::pack(255, 0, static_cast<std::uint32_t>(y), 0);
    s.source = Image(std::move(rows));
    s.framing.face = Box{0, 0, 1, 1};
    // The eyes are at row 100. A panel 200 high wants them 84 rows down, so its crop would start
    // at row 16 and run past the end; one 100 high wants them 42 down and can start at row 58.
    s.framing.eyes = Spot{0.5, 0.5};
    const std::optional<Made> made = panel("face", s.context(), 100.0, 200.0);
    ASSERT_TRUE(made);
    // Target 100 × 200 from a 100 × 200 region: the whole region, the eyes (row 100) clamped so
    // the crop stays inside, so it starts at the top.
    EXPECT_EQ(made->image.extent(), (Rect{0, 0, 100, 200}));
    s.framing.face = Box{0, 0, 1, 1};
    const std::optional<Made> half = panel("face", s.context(), 100.0, 100.0);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->image.extent(), (Rect{0, 0, 100, 100}));
    // Crop of 100 rows with the eyes 42 rows from its top: rows 58 … 157.
    const std::uint32_t topRow = half->image.render({50, 99, 1, 1}).at(0, 0);
    EXPECT_EQ(Pixel::green(topRow), 58u);
}

TEST(StageElement, RoundingNeedsAPositiveRadiusAndAnEnd) {
    const Image square = graphics::constantColour({1, 1, 1, 1}).cropped({0, 0, 100, 100});
    EXPECT_EQ(Pixel::alpha(rounded(square, 0.5).render({0, 0, 1, 1}).at(0, 0)), 0u);
    EXPECT_EQ(Pixel::alpha(rounded(square, 0).render({0, 0, 1, 1}).at(0, 0)), 255u);
    EXPECT_EQ(Pixel::alpha(rounded(square, std::nullopt).render({0, 0, 1, 1}).at(0, 0)), 255u);
    // A picture without an end has no corners and no shorter side to take a radius from, so it
    // comes back as it was.
    const Image endless = graphics::constantColour({1, 1, 1, 1});
    EXPECT_TRUE(rounded(endless, 0.5).extent().isInfinite());
}

}  // namespace
}  // namespace tarvi::Stage

namespace tarvi::Stage {
namespace {

// The frames() picture index a video layer shows.
int shownIndex(const std::optional<Made>& made) {
    // −1 is further from each expected index than the tolerance allows, so a layer that draws
    // nothing fails its case.
    if (!made) return -1;
    const graphics::Rect e = made->image.extent();
    // The sample is taken relative to the extent, since a cropped picture need not start at 0, and
    // a few pixels in from its edge.
    return TestMedia::frameIndexOf(static_cast<int>(Pixel::red(made->image.render({e.x + 5, e.y + 5, 1, 1}).at(0, 0))));
}

// Held 0.4 s from second 1 is 1.4 s, picture 35. Held 3 s without looping stays near the last
// picture. Looping, 1.4 s is 0.4 s into the second round, 35 again. Bouncing, 1.8 s is on the way
// back at 2 − 1.8 = 0.2 s, so 1.2 s, picture 30.
TEST(StageElement, VideoLayersPlayFromTheirStartOnceOrLooping) {
    const std::string clip = TestMedia::frames().string();
    struct Case {
        std::string options;
        double held;
        int index;
    };
    // The clip is 2 s at 25 pictures a second; "start": 1 leaves 1 s to play.
    const Case cases[] = {
        {"", 0.4, 35}, {"", 3, 48}, {R"(, "loop": true)", 1.4, 35}, {R"(, "bounce": true)", 1.8, 30},
    };
    for (const Case& c : cases) {
        auto s = scene(R"({"video": ")" + clip + R"(", "start": 1)" + c.options + "}", 200, 400);
        // Each case reads with its own layer name, as two placements would.
        s.placement.overlay.id = Uuid::random();
        EXPECT_NEAR(shownIndex(element(s.context(c.held))), c.index, 1) << c.options << " at " << c.held;
    }
}

// Held 0.5 s is 0.1 s into the second round, and 0.4 + 0.1 = 0.5 s at 25 pictures a second is
// 12.5, between two pictures; the tolerance accepts either.
TEST(StageElement, RecordingSlotsReplayTheirStretch) {
    auto s = scene(R"({"slot": "rec:0.4-0.8", "loop": true})", 200, 400);
    // The slot names only the stretch; the recording itself is found in the plan under the
    // overlay's source.
    s.plan.sources[s.placement.overlay.source] = TestMedia::frames();
    // Looping 0.4 s from 0.4 s: held 0.5 s shows 0.5 s of the recording.
    EXPECT_NEAR(shownIndex(element(s.context(0.5))), 12.5, 1);
}

}  // namespace
}  // namespace tarvi::Stage

namespace tarvi::Stage {
namespace {

// A phone movie stands in a video layer and in a recording's replay as it does in its cut: on
// end, its stored top left at the bottom left.
TEST(StageElement, PhoneFootageStandsUprightInVideoLayersAndReplays) {
    const std::string phone = TestMedia::phone().string();
    auto video = scene(R"({"video": ")" + phone + R"("})", 200, 400);
    auto replay = scene(R"({"slot": "rec:0.2-0.8"})", 200, 400);
    replay.plan.sources[replay.placement.overlay.source] = TestMedia::phone();
    // The same movie goes in by both routes, as the layer's own file and as the plan's source, and
    // has to meet the same checks.
    for (const auto* each : {&video, &replay}) {
        const std::optional<Made> made = element(each->context(0.3));
        ASSERT_TRUE(made);
        const Rect e = made->image.extent();
        ASSERT_EQ(e.width, 90);
        ASSERT_EQ(e.height, 160);
        const graphics::PixelBuffer pixels = made->image.render(e);
        // Buffer rows count from the top, so row 154 of 160 is near the bottom. Red marks the
        // stored top left corner and must not show at the top left any more.
        EXPECT_GT(Pixel::red(pixels.at(5, 154)), 200u);
        EXPECT_LT(Pixel::red(pixels.at(5, 5)), 60u);
    }
}

}  // namespace
}  // namespace tarvi::Stage
