#pragma once

namespace tarvi {

// A closed stretch of source seconds, lower ≤ upper.
struct SourceRange {
    double lower = 0;
    double upper = 0;
    bool operator==(const SourceRange&) const = default;
};

}  // namespace tarvi
