#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/Playbooks/Playbooks.h"
#include "core/Playbooks/Stage.h"
#include "platform/graphics/Generators.h"
#include "platform/graphics/Png.h"

namespace tarvi {
namespace {

using graphics::Image;

// Where a person finds the pictures: "stage-previews" in the build folder (beside "tests").
std::filesystem::path previewFolder() {
    const auto executable = std::filesystem::read_symlink("/proc/self/exe");
    return executable.parent_path().parent_path() / "stage-previews";
}

// A 1920 × 1080 stand-in for a stream: a dark screen with a bright content area and a face-like
// disc in the lower right, where the default framing looks for the face.
Image sourcePicture() {
    const Image screen = graphics::linearGradient({0, 0}, {0.1, 0.2, 0.5, 1}, {1920, 1080}, {0.1, 0.6, 0.4, 1});
    const Image window = graphics::roundedRectangle({160, 320, 900, 600}, 30, {0.95, 0.95, 0.9, 1});
    const Image face = graphics::roundedRectangle({1330, 120, 420, 420}, 210, {0.95, 0.7, 0.55, 1});
    return face.composited(window.composited(screen)).cropped({0, 0, 1920, 1080});
}

// The video under an overlay: a frame-sized picture with enough detail to see effects on.
Image belowPicture() {
    const Image sky = graphics::linearGradient({0, 1920}, {0.3, 0.5, 0.9, 1}, {0, 0}, {0.9, 0.6, 0.3, 1});
    const Image sun = graphics::roundedRectangle({340, 1100, 400, 400}, 200, {1, 0.9, 0.3, 1});
    const Image ground = graphics::constantColour({0.2, 0.45, 0.2, 1}).cropped({0, 0, 1080, 600});
    return ground.composited(sun.composited(sky)).cropped({0, 0, 1080, 1920});
}

class StockPreview : public ::testing::TestWithParam<std::size_t> {};

TEST_P(StockPreview, DrawsAtHalfASecondOneAndAHalfAndItsEnd) {
    const Book& book = Playbooks::stock().at(GetParam());
    StagePlan plan;
    for (const CaptionStyle& preset : CaptionStyle::builtIn()) plan.presets[*preset.id] = preset;
    PlaybookValues values = book.values(std::nullopt);
    // Media parameters have no default; a glyph stands in for the owner's picture.
    for (const char* name : {"picture", "media"})
        if (book.playbook.params && book.playbook.params->contains(name)) values[name] = "emoji:🐸";
    const double length = book.playbook.naturalLength();
    const PlacedOverlay placed(0, length, Overlay{}, book, values);
    const Image source = sourcePicture(), below = belowPicture();
    const std::filesystem::path folder = previewFolder();
    std::filesystem::create_directories(folder);
    for (const auto& [name, time] : {std::pair{"0.5", 0.5}, std::pair{"1.5", 1.5}, std::pair{"end", length - 0.02}}) {
        const Image frame = Stage::draw(placed, time, below, source, Framing{}, plan);
        EXPECT_EQ(frame.extent(), (graphics::Rect{0, 0, 1080, 1920})) << book.id() << " at " << name;
        const graphics::PixelBuffer pixels = frame.render({0, 0, 1080, 1920});
        ASSERT_EQ(pixels.width(), 1080);
        graphics::Png::write(pixels, folder / (book.id() + "-" + name + ".png"));
    }
}

INSTANTIATE_TEST_SUITE_P(Stage, StockPreview, ::testing::Range<std::size_t>(0, 25),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = Playbooks::stock().at(info.param).id();
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

}  // namespace
}  // namespace tarvi
