/*
 * Converts between a stored hexadecimal colour and three components from 0 to 1. Bad input in
 * either direction ends in a usable colour instead of an error.
 */
#include "app/Window/Inspector/HexColour.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tarvi {
namespace {

constexpr std::size_t kDigits = 6;

int byteOf(double component) {
    // NaN is caught first: clamp would pass it through, and converting it to int is undefined.
    const double held = std::isnan(component) ? 1.0 : std::clamp(component, 0.0, 1.0);
    return static_cast<int>(held * 255);
}

}  // namespace

HexColour HexColour::read(std::string_view text) {
    while (!text.empty() && text.front() == '#') text.remove_prefix(1);
    while (!text.empty() && text.back() == '#') text.remove_suffix(1);
    text = text.substr(0, std::min(text.size(), kDigits));
    std::uint32_t number = 0xFFFFFF;
    std::uint32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 16);
    // The whole text has to be digits: "12G" stops at the G, so white stays.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) number = parsed;
    // "FF8000" gives 255/255 = 1, 128/255 ≈ 0.502 and 0.
    return {((number >> 16) & 0xFF) / 255.0, ((number >> 8) & 0xFF) / 255.0, (number & 0xFF) / 255.0};
}

std::string HexColour::hex() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const double component : {red, green, blue}) {
        const int byte = byteOf(component);
        // The high half comes first: 127 gives 7, then 15, so "7F".
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

}  // namespace tarvi
