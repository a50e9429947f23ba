/*
 * Wraps a pixel buffer's memory as Cairo surfaces without copying it, and sets up contexts that
 * turn the buffer's top-down rows into y-up user space.
 */
#include "platform/graphics/Cairo.h"

namespace tarvi::graphics::Cairo {

CairoSurface surfaceOf(PixelBuffer& buffer) {
    return CairoSurface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(buffer.data()),
                                                            CAIRO_FORMAT_ARGB32, buffer.width(), buffer.height(),
                                                            buffer.stride()));
}

CairoSurface viewOf(const PixelBuffer& buffer, int x, int y, int w, int h, bool asOpaque) {
    // Cairo's source surfaces take a mutable pointer but only read through it.
    auto* first = const_cast<std::uint32_t*>(buffer.row(y) + x);
    return CairoSurface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(first),
                                                            asOpaque && buffer.opaque() ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                            w, h, buffer.stride()));
}

CairoContext contextFor(cairo_surface_t* surface, const Rect& region) {
    CairoContext context(cairo_create(surface));
    cairo_matrix_t flip;
    // Gives x' = x − region.x and y' = maxY − y. For a region at (10, 20) and 30 high, maxY is 50:
    // the point (10, 50) lands on (0, 0) and (10, 20) on (0, 30).
    cairo_matrix_init(&flip, 1, 0, 0, -1, -region.x, region.maxY());
    cairo_set_matrix(context.get(), &flip);
    return context;
}

}  // namespace tarvi::graphics::Cairo
