#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvi::type::FontLookup {

// Whether fontconfig knows an installed font of this family name (any of a font's family
// names, compared without regard to case). Answers are remembered; thread-safe.
bool isInstalled(std::string_view family);

// The families of every installed font, each once (a font's first family name), sorted without
// regard to case. Asked afresh at every call, so a font installed meanwhile is listed.
std::vector<std::string> installedFamilies();

// The weight trait (−1 thinnest … 0 regular … 1 heaviest) as a CSS/OpenType weight: the named
// steps map exactly (−0.8 → 100, −0.6 → 200, −0.4 → 300, 0 → 400, 0.23 → 500, 0.3 → 600,
// 0.4 → 700, 0.56 → 800, 0.62 → 900), values between them in proportion, beyond them held.
int weightFor(double trait);

}  // namespace tarvi::type::FontLookup
