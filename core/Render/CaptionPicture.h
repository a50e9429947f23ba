#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Format/CaptionStyle.h"
#include "platform/graphics/Image.h"

namespace tarvi {

// Draws a caption's text as a picture: the style's font, colours, outline, boxes and shadow,
// centred in a transparent picture whose extent starts at (0, 0).
namespace CaptionPicture {

// Everything a picture depends on; equal requests give equal pictures, so pictures are cached
// by request.
struct Request {
    std::string text;
    CaptionStyle style;
    // The caption fonts setting, used when the style names no font.
    std::string fonts;
    bool big = false;
    // Word-by-word reveal: how many words show (from 1); none shows all.
    std::optional<std::int64_t> reveal;
    // Indexes of stressed words, as CaptionText::words counts them.
    std::vector<std::int64_t> stress;
    // Factor on the style's point size.
    double scale = 1;
    // The widest the text may be set, in pixels.
    double width = 0;

    bool operator==(const Request&) const = default;
};

// The caption picture, or none when it cannot be made (a size, scale or width that is not a
// positive number, a picture too large to hold). Thread-safe.
std::optional<graphics::Image> draw(const Request& request);

}  // namespace CaptionPicture

}  // namespace tarvi

template <>
struct std::hash<tarvi::CaptionPicture::Request> {
    std::size_t operator()(const tarvi::CaptionPicture::Request& request) const noexcept;
};
