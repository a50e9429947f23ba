#include "app/Editor/Timecode.h"

#include <cmath>
#include <cstdint>

#include "core/Format/Tags.h"

namespace tarvi::Timecode {

namespace {

// Below this every whole count, and every product formed from it here, fits a signed 64-bit number.
constexpr double largest = 9.0e18;

// The whole part of a count of units that is never negative; 0 for a count that is not a number,
// negative or too large.
std::int64_t whole(double count) {
    if (!(count > 0) || count >= largest) return 0;
    return static_cast<std::int64_t>(std::floor(count));
}

double plain(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

}  // namespace

std::string clock(double seconds) {
    const std::int64_t s = whole(plain(seconds));
    if (s < 3600) return std::to_string(s / 60) + ":" + Tags::twoDigits(s % 60);
    return std::to_string(s / 3600) + ":" + Tags::twoDigits(s / 60 % 60) + ":" + Tags::twoDigits(s % 60);
}

std::string fine(double seconds) {
    const std::int64_t c = whole(plain(seconds) * 100);
    return std::to_string(c / 6000) + ":" + Tags::twoDigits(c / 100 % 60) + "." + Tags::twoDigits(c % 100);
}

std::string frames(double seconds, double rate) {
    // Halves away from zero; at least one frame per second; a rate that is no number counts as 1.
    // A rate beyond whole numbers prints as for time 0.
    const double rounded = std::isnan(rate) ? 1 : std::round(rate);
    const bool countable = rounded < largest;
    const std::int64_t fps = countable && rounded >= 1 ? static_cast<std::int64_t>(rounded) : 1;
    const std::int64_t n = countable ? whole(plain(seconds) * static_cast<double>(fps) + 0.001) : 0;
    const std::int64_t s = n / fps;
    return Tags::twoDigits(s / 3600) + ":" + Tags::twoDigits(s / 60 % 60) + ":" + Tags::twoDigits(s % 60) + ":" +
           Tags::twoDigits(n - s * fps);
}

}  // namespace tarvi::Timecode
