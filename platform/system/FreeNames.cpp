/*
 * Counts upward and stops at the first accepted number, so later ones are not tested.
 */
#include "platform/system/FreeNames.h"

namespace tarvi::FreeNames {

std::optional<int> first(const std::function<bool(int)>& isFree) {
    for (int number = 1; number <= most; ++number)
        if (isFree(number)) return number;
    return std::nullopt;
}

}  // namespace tarvi::FreeNames
