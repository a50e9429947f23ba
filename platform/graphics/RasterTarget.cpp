#include "platform/graphics/RasterTarget.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace tarvi::graphics {

std::optional<RasterTarget> RasterTarget::of(cairo_t* context) {
    cairo_surface_t* surface = cairo_get_target(context);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return std::nullopt;
    // The clip in device space: Cairo gives it in user space, and cannot when user space is
    // turned, so user space is made the device's for the moment of the question (the saved
    // state brings the matrix back exactly as it was).
    cairo_save(context);
    cairo_identity_matrix(context);
    const std::unique_ptr<cairo_rectangle_list_t, void (*)(cairo_rectangle_list_t*)> rectangles(
        cairo_copy_clip_rectangle_list(context), cairo_rectangle_list_destroy);
    cairo_restore(context);
    if (rectangles->status != CAIRO_STATUS_SUCCESS) return std::nullopt;
    const TargetRows pixels{reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
                            cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                            cairo_image_surface_get_stride(surface) / 4};
    std::vector<PixelBox> clip;
    for (int i = 0; i < rectangles->num_rectangles; ++i) {
        const cairo_rectangle_t& r = rectangles->rectangles[i];
        // Held to the target first, so whole numbers fit an int.
        const auto across = [&](double v) { return std::clamp(v, 0.0, double(pixels.width)); };
        const auto down = [&](double v) { return std::clamp(v, 0.0, double(pixels.height)); };
        const double left = across(r.x), right = across(r.x + r.width), top = down(r.y), bottom = down(r.y + r.height);
        const auto whole = [](double v) { return v == std::round(v); };
        if (!whole(left) || !whole(right) || !whole(top) || !whole(bottom)) return std::nullopt;
        const PixelBox box{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                           static_cast<int>(bottom)};
        if (!box.isEmpty()) clip.push_back(box);
    }
    cairo_surface_flush(surface);
    return RasterTarget(surface, pixels, std::move(clip));
}

RasterTarget::RasterTarget(cairo_surface_t* surface, TargetRows pixels, std::vector<PixelBox> clip)
    : surface_(surface), pixels_(pixels), clip_(std::move(clip)) {}

RasterTarget::RasterTarget(RasterTarget&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), pixels_(other.pixels_), clip_(std::move(other.clip_)) {}

RasterTarget::~RasterTarget() {
    if (surface_) cairo_surface_mark_dirty(surface_);
}

}  // namespace tarvi::graphics
