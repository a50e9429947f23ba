#include "app/MCP/MemoryAfterBursts.h"

namespace tarvi {

void MemoryAfterBursts::noteConnection(double now) {
    // A client's everyday calls, far apart, never add up to a burst.
    if (now - last_ >= quiet) connections_ = 0;
    ++connections_;
    last_ = now;
}

std::optional<double> MemoryAfterBursts::due() const {
    if (connections_ < burst) return std::nullopt;
    return last_ + quiet;
}

bool MemoryAfterBursts::overAt(double now) {
    if (connections_ < burst || now - last_ < quiet) return false;
    connections_ = 0;
    return true;
}

}  // namespace tarvi
