/*
 * Pads tag numbers to two digits: 7 gives "07", 12 stays "12".
 */
#include "core/Format/Tags.h"

namespace tarvi::Tags {

std::string twoDigits(std::int64_t number) {
    auto digits = std::to_string(number);
    return number <= 9 ? "0" + digits : digits;
}

}  // namespace tarvi::Tags
