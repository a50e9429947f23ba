/*
 * Finds a line's override by scanning from the front, so later duplicates stay stored but are
 * never returned.
 */
#include "core/Format/Captions.h"

#include <algorithm>

namespace tarvi {

const CaptionLine* Captions::line(const Uuid& lineId) const {
    const auto found =
        std::find_if(lines.begin(), lines.end(), [&](const CaptionLine& each) { return each.line == lineId; });
    return found == lines.end() ? nullptr : &*found;
}

}  // namespace tarvi
