#pragma once

namespace tarvi {

// A closed range of seconds, lower … upper (both included).
struct TimeRange {
    double lower = 0;
    double upper = 0;

    bool operator==(const TimeRange&) const = default;
};

}  // namespace tarvi
