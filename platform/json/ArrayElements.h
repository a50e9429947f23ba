#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tarvi::json {

// The texts of the elements of a JSON array, found from its brackets, strings and commas without
// parsing the elements, each trimmed of the white space around it. Nothing when the text is not
// one array (with white space around it at most) as far as that shows. The elements themselves
// are not checked: the caller parses each, and the array is valid JSON exactly when every element
// is.
std::optional<std::vector<std::string_view>> arrayElements(std::string_view text);

}  // namespace tarvi::json
