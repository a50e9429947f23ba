#include "platform/system/Date.h"

#include <chrono>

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

}  // namespace tarvi
