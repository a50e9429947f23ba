#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/system/Uuid.h"

namespace tarvi {

// A numbered point, or span, of a source that the owner marked to come back to.
struct Bookmark {
    Uuid id = Uuid::random();
    std::int64_t number = 0;
    Uuid source;
    // Source time of the point, or of the start of the span.
    double at = 0;
    // Source time of the end of the span; absent for a point.
    std::optional<double> end;
    std::optional<std::string> note;

    // "B" and the number without leading zeros: B1, B12.
    std::string tag() const { return "B" + std::to_string(number); }

    bool operator==(const Bookmark&) const = default;
};

}  // namespace tarvi
