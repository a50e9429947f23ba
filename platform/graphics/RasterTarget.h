#pragma once

#include <cairo.h>

#include <optional>
#include <vector>

#include "platform/graphics/PixelView.h"

namespace tarvi::graphics {

// The pixels a Cairo context paints into, when they are plain ARGB32 memory and the context's
// clip is a set of rectangles on whole device pixels: then the picture layer's own pixel loops
// can paint there in Cairo's place. While it lives, Cairo's pending drawing has been flushed
// to the memory; when it goes, Cairo is told the memory changed.
class RasterTarget {
public:
    // Nothing when the target is another kind of surface or the clip is not that simple. The
    // context's state is changed for a moment while the clip is read, so the context must be the
    // calling thread's own (as every context we make is).
    static std::optional<RasterTarget> of(cairo_t* context);

    RasterTarget(RasterTarget&& other) noexcept;
    RasterTarget& operator=(RasterTarget&&) = delete;
    RasterTarget(const RasterTarget&) = delete;
    RasterTarget& operator=(const RasterTarget&) = delete;
    ~RasterTarget();

    const TargetRows& pixels() const { return pixels_; }
    // The clip: disjoint boxes inside the target.
    const std::vector<PixelBox>& clip() const { return clip_; }

private:
    RasterTarget(cairo_surface_t* surface, TargetRows pixels, std::vector<PixelBox> clip);

    cairo_surface_t* surface_;
    TargetRows pixels_;
    std::vector<PixelBox> clip_;
};

}  // namespace tarvi::graphics
