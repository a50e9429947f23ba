#pragma once

#include <cstdint>
#include <string>

namespace tarvi::Tags {

// The number of clip and line tags: "0" before a number of 9 or less, any other number as is.
std::string twoDigits(std::int64_t number);

}  // namespace tarvi::Tags
