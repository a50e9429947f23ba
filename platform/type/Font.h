#pragma once

#include <string>
#include <vector>

namespace tarvi::type {

// A font as text layout asks for it: families in the order they are tried for each character
// (the system's fallbacks come after them), a weight on the −1…1 scale of the original
// platform's weight trait (0 regular, 0.4 bold), and a size in pixels (1 pt = 1 px).
struct Font {
    std::vector<std::string> families;
    double weight = 0;
    double size = 12;

    bool operator==(const Font&) const = default;
};

}  // namespace tarvi::type
