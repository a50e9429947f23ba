#pragma once

#include <string>

namespace tarvi::NumberText {

// Numbers as text without the process's C locale (a point, never a comma; no grouping).

// With `digits` places after the point (held within 0…40), rounded half to even on the exact binary value, as
// "%.*f" does: fixed(2.25, 1) is "2.2", fixed(0.5, 0) is "0". Non-finite numbers read
// "inf", "-inf" and "nan".
std::string fixed(double value, int digits);

// The shortest text that reads back as the same double, in the original platform's default
// form: whole numbers keep ".0" (1 → "1.0"), small and large ones take an exponent of at least
// two digits (5e-05 → "5e-05", 1e16 → "1e+16"); "inf", "-inf", "nan".
std::string shortest(double value);

}  // namespace tarvi::NumberText
