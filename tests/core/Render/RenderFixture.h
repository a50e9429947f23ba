#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/Render/PlaybookPainter.h"
#include "core/Render/Plan.h"
#include "platform/graphics/Generators.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Png.h"
#include "support/RunTarvi.h"

// Pictures and helpers for the renderer's tests: a generated source picture whose parts are
// told apart by colour, a painter standing in for the playbook stage, and pixel probes.
namespace tarvi::renderTest {

using graphics::Image;
using graphics::PixelBuffer;
using graphics::Rect;

inline constexpr graphics::Rgba kGrey{0.5, 0.5, 0.5, 1};
inline constexpr graphics::Rgba kGreen{0, 0.8, 0, 1};
inline constexpr graphics::Rgba kRed{0.9, 0, 0, 1};
inline constexpr graphics::Rgba kMagenta{0.9, 0, 0.9, 1};

inline Rect topLeft(double x, double y, double w, double h, double pictureHeight) {
    return {x, pictureHeight - y - h, w, h};
}

// A 1920 × 1080 picture: grey, the default face box green, a red upright stripe 20 pixels wide
// at the picture's centre.
inline Image sourcePicture() {
    const double w = 1920, h = 1080;
    const Framing framing;
    const Rect face = topLeft(framing.face.x * w, framing.face.y * h, framing.face.w * w, framing.face.h * h, h);
    const Image picture = graphics::constantColour(kRed)
                              .cropped(topLeft(950, 0, 20, h, h))
                              .composited(graphics::constantColour(kGreen).cropped(face))
                              .composited(graphics::constantColour(kGrey).cropped({0, 0, w, h}));
    PixelBuffer pixels = picture.render({0, 0, w, h});
    pixels.setOpaque(true);
    return Image(std::move(pixels));
}

// What a playbook drawing looks like in these tests: a magenta square 200 pixels wide centred
// 200 pixels above the frame's centre, over the canvas or the picture below.
inline Image markerOn(const Image& canvas, const Plan& plan) {
    const double w = plan.frame.width, h = plan.frame.height;
    const Rect square = topLeft(w / 2 - 100, h / 2 - 300, 200, 200, h);
    return graphics::constantColour(kMagenta).cropped(square).composited(canvas).cropped({0, 0, w, h});
}

// Stands in for the playbook stage: draws the marker for every placement and notes each call.
class MarkerPainter final : public PlaybookPainter {
public:
    struct Call {
        PlacedOverlay placed;
        bool ownCanvas = false;
        bool withSource = false;
        Framing framing;
    };
    Image draw(const PlacedOverlay& placed, double, const Image& below, const std::optional<Image>& source,
               const Framing& framing, const Plan& plan, const std::optional<Image>& canvas) const override {
        calls.push_back({placed, canvas.has_value(), source.has_value(), framing});
        return markerOn(canvas.value_or(below), plan);
    }
    mutable std::vector<Call> calls;
};

struct Pixel {
    unsigned a = 0, r = 0, g = 0, b = 0;
};

// The frame's pixels, rows from the top.
inline PixelBuffer pixelsOf(const Image& frame, const Plan& plan) {
    return frame.render({0, 0, plan.frame.width, plan.frame.height});
}

inline Pixel at(const PixelBuffer& pixels, int x, int y) {
    const std::uint32_t p = pixels.at(x, y);
    return {graphics::Pixel::alpha(p), graphics::Pixel::red(p), graphics::Pixel::green(p), graphics::Pixel::blue(p)};
}

inline bool isGreen(Pixel p) { return p.g > 150 && p.r < 60 && p.b < 60; }
inline bool isRed(Pixel p) { return p.r > 150 && p.g < 60 && p.b < 60; }
inline bool isMagenta(Pixel p) { return p.r > 150 && p.b > 150 && p.g < 60; }

// The smallest rectangle (top-left origin) holding every pixel that differs between two buffers
// of one size; empty when none does.
inline Rect differing(const PixelBuffer& a, const PixelBuffer& b) {
    int left = a.width(), right = -1, top = a.height(), bottom = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.at(x, y) != b.at(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

// Where reference frames go for a person to look at: "render-previews" in the build folder.
inline std::filesystem::path previewFolder() {
    const auto folder = std::filesystem::path(tarviBinary()).parent_path() / "render-previews";
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace tarvi::renderTest
