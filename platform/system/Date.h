#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace tarvi {

// A moment in time as seconds since 2001-01-01 00:00:00 UTC, the form every stored date takes.
struct Date {
    double seconds = 0;

    static Date now();
    // Seconds since 1970-01-01 00:00:00 UTC.
    static Date fromUnix(double unixSeconds);
    double unix() const;
    // ISO 8601 in UTC with whole seconds (the fraction dropped): "2026-03-07T14:05:09Z".
    std::string iso8601() const;
    // The date of an ISO 8601 date-time with whole seconds and a zone, "Z" or "+hh:mm"/"-hh:mm":
    // "2026-03-07T14:05:09Z". Nothing for any other form or an impossible date.
    static std::optional<Date> fromIso8601(std::string_view text);

    auto operator<=>(const Date&) const = default;
};

}  // namespace tarvi
