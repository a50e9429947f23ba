#pragma once

#include <cairo.h>

#include <memory>

#include "platform/graphics/PixelBuffer.h"
#include "platform/graphics/Rect.h"

namespace tarvi::graphics {

struct CairoDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
    void operator()(cairo_path_t* path) const { cairo_path_destroy(path); }
};
using CairoContext = std::unique_ptr<cairo_t, CairoDeleter>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, CairoDeleter>;
using CairoPath = std::unique_ptr<cairo_path_t, CairoDeleter>;

namespace Cairo {
// A surface that draws into the buffer's memory; the buffer must outlive it.
CairoSurface surfaceOf(PixelBuffer& buffer);
// A surface that reads the part of the buffer from column x, row y (top-down), w × h pixels,
// without copying. Cairo never writes to a surface used only as a source. `asOpaque` shows an
// opaque buffer as one without alpha, which Cairo copies fastest when it is not resampled (but
// resamples much more slowly than one with alpha).
CairoSurface viewOf(const PixelBuffer& buffer, int x, int y, int w, int h, bool asOpaque = false);
// A context drawing into the buffer, whose user space is the y-up space in which the buffer
// covers `region` (its top-left pixel is at (region.x, region.maxY)).
CairoContext contextFor(cairo_surface_t* surface, const Rect& region);
}  // namespace Cairo

}  // namespace tarvi::graphics
