/*
 * Reads colours written as hexadecimal text and keeps two shared constant colours. hex strips "#"
 * from both ends, turns each pair of digits into a component from 0 to 255, then scales it to 0 …
 * 1.
 */
#include "core/Render/Colour.h"

#include <cstdint>

namespace tarvi::Colour {
namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<graphics::Rgba> hex(std::string_view text) {
    const std::size_t first = text.find_first_not_of('#');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view digits = text.substr(first, text.find_last_not_of('#') + 1 - first);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // Alpha starts at 255, so a text of six digits stays opaque.
    std::uint32_t components[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = digitValue(digits[i]), low = digitValue(digits[i + 1]);
        // A "#" between the digits, like any other character that is no digit, rejects the whole
        // text.
        if (high < 0 || low < 0) return std::nullopt;
        // "80" gives 8 * 16 + 0 = 128, about 0.502 once divided by 255.
        components[i / 2] = static_cast<std::uint32_t>(high * 16 + low);
    }
    return graphics::Rgba{components[0] / 255.0, components[1] / 255.0, components[2] / 255.0, components[3] / 255.0};
}

const graphics::Rgba& white() {
    static const graphics::Rgba colour{1, 1, 1, 1};
    return colour;
}

const graphics::Rgba& clear() {
    static const graphics::Rgba colour{0, 0, 0, 0};
    return colour;
}

}  // namespace tarvi::Colour
