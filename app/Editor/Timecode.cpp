#include "app/Editor/Timecode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/Format/Tags.h"

namespace tarvi::Timecode {

namespace {

// From 2^53 on a double no longer holds every whole number: a count there is no exact count.
constexpr double largest = 9007199254740992.0;

// The whole part of a count of units, a negative count taken as 0; nothing for a count that is
// not finite or too large.
std::optional<std::int64_t> whole(double count) {
    if (std::isnan(count) || count >= largest) return std::nullopt;
    if (!(count > 0)) return std::isinf(count) ? std::nullopt : std::optional<std::int64_t>(0);
    return static_cast<std::int64_t>(std::floor(count));
}

}  // namespace

std::string clock(double seconds) {
    const auto s = whole(seconds);
    if (!s) return std::string(unknown);
    if (*s < 3600) return std::to_string(*s / 60) + ":" + Tags::twoDigits(*s % 60);
    return std::to_string(*s / 3600) + ":" + Tags::twoDigits(*s / 60 % 60) + ":" + Tags::twoDigits(*s % 60);
}

std::string fine(double seconds) {
    const auto c = whole(seconds * 100);
    if (!c) return std::string(unknown);
    return std::to_string(*c / 6000) + ":" + Tags::twoDigits(*c / 100 % 60) + "." + Tags::twoDigits(*c % 100);
}

std::string frames(double seconds, double rate) {
    // Halves away from zero; at least one frame per second.
    const auto fps = whole(std::isnan(rate) ? 1 : std::max(std::round(rate), 1.0));
    if (!fps) return std::string(unknown);
    // The added thousandth keeps a time on a frame boundary from falling a frame short.
    const auto n = whole(seconds * static_cast<double>(*fps) + 0.001);
    if (!n) return std::string(unknown);
    const std::int64_t s = *n / *fps;
    return Tags::twoDigits(s / 3600) + ":" + Tags::twoDigits(s / 60 % 60) + ":" + Tags::twoDigits(s % 60) + ":" +
           Tags::twoDigits(*n - s * *fps);
}

}  // namespace tarvi::Timecode
