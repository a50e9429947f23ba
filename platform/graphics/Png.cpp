/*
 * Carries pixel buffers to and from PNG files through Cairo image surfaces. Writing lends Cairo a
 * view of the buffer, while reading copies the decoded surface into a buffer of its own, so the
 * result outlives the surface.
 */
#include "platform/graphics/Png.h"

#include <cerrno>
#include <cstring>

#include "platform/graphics/Cairo.h"
#include "platform/system/UserError.h"

namespace tarvi::graphics::Png {

void write(const PixelBuffer& pixels, const std::filesystem::path& path) {
    if (pixels.empty()) throw FileError(path.string(), "written", EINVAL);
    const CairoSurface surface = Cairo::viewOf(pixels, 0, 0, pixels.width(), pixels.height());
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw FileError(path.string(), "written", EIO);
}

std::optional<PixelBuffer> read(const std::filesystem::path& path) {
    const CairoSurface surface(cairo_image_surface_create_from_png(path.c_str()));
    // On failure Cairo returns a surface in an error state, not null, so the status has to be
    // asked.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    const cairo_format_t format = cairo_image_surface_get_format(surface.get());
    // The copy below takes one 32-bit word of 8-bit components per pixel, which other formats do
    // not hold.
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return std::nullopt;
    cairo_surface_flush(surface.get());
    PixelBuffer pixels(cairo_image_surface_get_width(surface.get()), cairo_image_surface_get_height(surface.get()));
    if (pixels.empty()) return std::nullopt;
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < pixels.height(); ++y) {
        // Row by row, because Cairo chooses its own stride.
        std::memcpy(pixels.row(y), data + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(pixels.stride()));
        // RGB24 leaves the top byte undefined, so alpha is set to 255 here.
        if (format == CAIRO_FORMAT_RGB24)
            for (int x = 0; x < pixels.width(); ++x) pixels.row(y)[x] |= 0xFF000000u;
    }
    pixels.setOpaque(format == CAIRO_FORMAT_RGB24);
    return pixels;
}

}  // namespace tarvi::graphics::Png
