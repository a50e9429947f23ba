/*
 * Checks when a cairo context can be painted on directly as raw pixels, and what the target then
 * reports: clip boxes in device pixels, the buffer's own memory and its stride. A clip that cuts
 * through pixels, or a surface without a pixel array, yields no target.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <numbers>

#include "platform/graphics/Cairo.h"
#include "platform/graphics/RasterTarget.h"

namespace tarvi::graphics {
namespace {

TEST(RasterTarget, GivesTheClipInDevicePixelsWhateverTheUserSpace) {
    PixelBuffer pixels(20, 10);
    const CairoSurface surface = Cairo::surfaceOf(pixels);
    const CairoContext context = Cairo::contextFor(surface.get(), {0, 0, 20, 10});
    // A y-up crop of columns 2…7 and rows 1…3 from the bottom: device rows 6…8.
    cairo_rectangle(context.get(), 2, 1, 6, 3);
    // Clipping comes before the rotation, so the clip stays a whole-pixel rectangle; set
    // afterwards, it would be slanted.
    cairo_clip(context.get());
    // A turned user space, as when a picture is painted at an angle.
    cairo_rotate(context.get(), std::numbers::pi / 7);
    cairo_matrix_t before;
    cairo_get_matrix(context.get(), &before);

    const std::optional<RasterTarget> target = RasterTarget::of(context.get());
    ASSERT_TRUE(target);
    // User y from 1 to 4 in a height of 10 becomes device 10 - 4 = 6 to 10 - 1 = 9, with the
    // bottom exclusive.
    EXPECT_EQ(target->clip(), (std::vector<PixelBox>{{2, 6, 8, 9}}));
    EXPECT_EQ(target->pixels().first, pixels.data());
    // Counted in pixels, not bytes.
    EXPECT_EQ(target->pixels().stride, 20);
    cairo_matrix_t after;
    cairo_get_matrix(context.get(), &after);
    EXPECT_EQ(std::vector<double>({before.xx, before.yx, before.xy, before.yy, before.x0, before.y0}),
              std::vector<double>({after.xx, after.yx, after.xy, after.yy, after.x0, after.y0}));
}

TEST(RasterTarget, RefusesClipsOffWholePixelsAndOtherSurfaces) {
    PixelBuffer pixels(8, 8);
    const CairoSurface surface = Cairo::surfaceOf(pixels);
    const CairoContext context(cairo_create(surface.get()));
    // The left and right edges fall at 1.5 and 5.5, halfway through a pixel.
    cairo_rectangle(context.get(), 1.5, 1, 4, 4);
    cairo_clip(context.get());
    EXPECT_FALSE(RasterTarget::of(context.get()));

    // A recording surface keeps drawing operations rather than pixels.
    const CairoSurface recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
    const CairoContext elsewhere(cairo_create(recording.get()));
    EXPECT_FALSE(RasterTarget::of(elsewhere.get()));
}

}  // namespace
}  // namespace tarvi::graphics
