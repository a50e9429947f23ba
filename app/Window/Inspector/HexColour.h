#pragma once

#include <string>
#include <string_view>

namespace tarvi {

// A colour as the project stores caption colours and playbook colour parameters: six
// hexadecimal digits for red, green and blue in sRGB, with no alpha. Components are 0…1.
struct HexColour {
    double red = 1;
    double green = 1;
    double blue = 1;

    // Every "#" at either end dropped, then the first six characters read as one hexadecimal
    // number (a short form is not widened: "FFF" is 000FFF); white when that fails or nothing is left.
    static HexColour read(std::string_view text);

    // Six upper-case digits, each component cut toward zero after ×255 (0.5 gives 7F). A component
    // outside 0…1 is held to it, and one that is not a number counts as 1, so any colour a
    // picker reports writes six digits.
    std::string hex() const;

    bool operator==(const HexColour&) const = default;
};

}  // namespace tarvi
