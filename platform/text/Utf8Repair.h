#pragma once

#include <string>
#include <string_view>

namespace tarvi {

// The bytes as valid UTF-8: every ill-formed sequence is replaced by U+FFFD, the rest is kept.
std::string repairUtf8(std::string_view bytes);

}  // namespace tarvi
