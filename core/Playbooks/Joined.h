#pragma once

#include <string>
#include <string_view>

namespace tarvi::playbook {

// The words of a list with a separator between them, as the guide and the checker print lists.
template <class List>
std::string joined(const List& words, std::string_view separator) {
    std::string out;
    bool first = true;
    for (const auto& word : words) {
        if (!first) out += separator;
        out += word;
        first = false;
    }
    return out;
}

}  // namespace tarvi::playbook
