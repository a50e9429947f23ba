#include "platform/system/Date.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace tarvi {

namespace {
// Seconds between 1970-01-01 and 2001-01-01, both UTC.
constexpr double referenceOffset = 978307200.0;
}  // namespace

Date Date::now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return fromUnix(std::chrono::duration<double>(since).count());
}

Date Date::fromUnix(double unixSeconds) { return Date{unixSeconds - referenceOffset}; }

double Date::unix() const { return seconds + referenceOffset; }

std::string Date::iso8601() const {
    const double whole = std::floor(unix());
    // Beyond what a calendar year of four digits holds (or not a number): the reference date.
    const bool representable = std::isfinite(whole) && std::abs(whole) < 2.5e11;
    const auto time = static_cast<std::time_t>(representable ? whole : referenceOffset);
    std::tm parts{};
    ::gmtime_r(&time, &parts);
    char text[40];
    const auto length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return std::string(text, length);
}

}  // namespace tarvi
