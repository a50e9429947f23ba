/*
 * Writes premultiplied pixels to a PNG file in a temporary folder and reads them back, then checks
 * how failures surface: a missing file reads as an empty result, while an unwritable path throws.
 */
#include <gtest/gtest.h>

#include "PixelTesting.h"
#include "platform/graphics/Png.h"
#include "platform/system/UserError.h"
#include "support/TemporaryFolder.h"

namespace tarvi::graphics {
namespace {

TEST(Png, KeepsPremultipliedPixelsThroughAFile) {
    TemporaryFolder folder;
    PixelBuffer pixels(3, 2);
    pixels.at(0, 0) = 0xFFFF0000;
    // PNG stores colour unpremultiplied, so red goes out as 64 * 255 / 128 = 127.5, rounded, and
    // is multiplied back on reading; hence the tolerance of 1 below.
    pixels.at(1, 0) = Pixel::pack(128, 64, 0, 32);
    pixels.at(2, 1) = 0xFF0000FF;
    Png::write(pixels, folder.path() / "p.png");
    const auto back = Png::read(folder.path() / "p.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->at(0, 0), 0xFFFF0000u);
    EXPECT_NEAR(double(Pixel::red(back->at(1, 0))), 64, 1);
    EXPECT_EQ(back->at(2, 1), 0xFF0000FFu);
    EXPECT_EQ(back->at(1, 1), 0u);
}

TEST(Png, ReportsWhatCannotBeReadOrWritten) {
    TemporaryFolder folder;
    EXPECT_FALSE(Png::read(folder.path() / "missing.png"));
    EXPECT_THROW(Png::write(testing::filled(1, 1, 0), folder.path() / "no" / "such" / "x.png"), FileError);
}

}  // namespace
}  // namespace tarvi::graphics
