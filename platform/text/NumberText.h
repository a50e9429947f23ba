#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// A printf-style format with one fixed-point conversion ("%.2f", "%+.1f", "$%.3f", "%.1f s")
// applied to `value`; "%%" is a percent sign. Any other conversion is kept as written, so a
// format the program does not expect never fails.
std::string formatted(std::string_view format, double value);

// The whole text read as a finite number in the notation that does not depend on the locale: an
// optional sign, digits with a point as the decimal separator, an optional exponent. Nothing for
// anything else: blanks, a comma, grouping, "inf", "nan", a number too large for a double.
std::optional<double> read(std::string_view text);

}  // namespace tarvi::NumberText
