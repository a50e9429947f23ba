/*
 * Turns doubles into text and back through std::to_chars and std::from_chars, which ignore the C
 * locale. The rounding to a number of places happens in fixed, which formatted calls once it has
 * parsed its conversion by hand, while shortest takes the digits and exponent from to_chars and
 * lays them out anew. Infinities and NaN go to nonFinite before either writer touches its buffer.
 */
#include "platform/text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace tarvi::NumberText {
namespace {

std::string nonFinite(double value) {
    if (std::isnan(value)) return "nan";
    return value < 0 ? "-inf" : "inf";
}

}  // namespace

std::string fixed(double value, int digits) {
    if (!std::isfinite(value)) return nonFinite(value);
    // The largest double has 309 digits before the point; 40 after are more than a double holds.
    char buffer[360];
    // Clamping keeps the longest result, a sign, 309 digits, the point and 40 places, at 351
    // characters, within the buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(digits, 0, 40));
    return std::string(buffer, result.ptr);
}

std::string shortest(double value) {
    if (!std::isfinite(value)) return nonFinite(value);
    char buffer[64];
    // Scientific form gives the digits and the decimal exponent: "-1.25e-05".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    std::string out = negative ? "-" : "";
    // Exponents from -4 to 15 are written out in full. Beyond them one digit stands before the
    // point: digits "125" with exponent -5 give "1.25e-05".
    if (exponent < -4 || exponent >= 16) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "e-" : "e+";
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        // 0.00125 has digits "125" and exponent -3, so two zeros follow the point.
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        // Digits before the point: 1200 has digits "12" and needs 4, so two zeros and ".0" are
        // added; 12.5 has "125" and needs 2, so the point goes inside.
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0') + ".0";
        } else {
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return out;
}

std::string formatted(std::string_view format, double value) {
    std::string out;
    bool used = false;
    std::size_t at = 0;
    while (at < format.size()) {
        const std::size_t percent = format.find('%', at);
        // Without a further percent sign the count is clamped to the rest of the format, which is
        // copied before the loop ends.
        out += format.substr(at, percent - at);
        if (percent == std::string_view::npos) break;
        if (format.substr(percent, 2) == "%%") {
            out += '%';
            at = percent + 2;
            continue;
        }
        // %[+][.digits]f
        std::size_t end = percent + 1;
        const bool plus = end < format.size() && format[end] == '+';
        if (plus) ++end;
        int digits = 6;
        if (end < format.size() && format[end] == '.') {
            digits = 0;
            ++end;
            while (end < format.size() && format[end] >= '0' && format[end] <= '9' && digits < 100)
                digits = digits * 10 + (format[end++] - '0');
        }
        // Only the percent sign is written here; scanning resumes right after it, so the rest of
        // an unknown or second conversion is copied as ordinary text.
        if (used || end >= format.size() || (format[end] != 'f' && format[end] != 'F')) {
            out += '%';
            at = percent + 1;
            continue;
        }
        // A minus comes from fixed itself, so only the plus is added here.
        if (plus && !std::signbit(value) && !std::isnan(value)) out += '+';
        out += fixed(value, digits);
        used = true;
        at = end + 1;
    }
    return out;
}

std::optional<double> read(std::string_view text) {
    // from_chars takes a "-" but no "+", and no second sign after it.
    const bool plus = text.starts_with('+');
    if (plus) text.remove_prefix(1);
    if (text.empty() || (plus && text.starts_with('-'))) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and accepts "inf" and "nan", hence the
    // checks on the end and on finiteness.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace tarvi::NumberText
