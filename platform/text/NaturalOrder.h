#pragma once

#include <string_view>

namespace tarvi {

// The order in which a file browser lists names: case-insensitive, digits compared by their
// numeric value ("Track 2" before "Track 10"), letters by the root locale's collation. Names
// that compare the same that way are ordered by their bytes, so the order is total. Thread-safe.
bool naturalLess(std::string_view a, std::string_view b);

}  // namespace tarvi
