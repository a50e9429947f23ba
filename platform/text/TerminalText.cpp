#include "platform/text/TerminalText.h"

#include "platform/text/Unicode.h"

namespace tarvi::TerminalText {

namespace {

constexpr std::string_view digits = "0123456789abcdef";

bool isControl(char32_t c) { return Unicode::isControl(c) && c != U'\n' && c != U'\t'; }

bool isBidirectionalControl(char32_t c) { return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069); }

bool isEscaped(char32_t c) { return isControl(c) || isBidirectionalControl(c); }

bool isEscapedInLine(char32_t c) { return isEscaped(c) || c == U'\n' || c == 0x2028 || c == 0x2029; }

std::string hex(unsigned value, int width) {
    std::string out(static_cast<std::size_t>(width), '0');
    for (int at = width - 1; at >= 0; --at, value >>= 4) out[static_cast<std::size_t>(at)] = digits[value & 0xf];
    return out;
}

// The text with the scalars that pass `escapes` written as escapes; see escaped().
std::string escapedWhere(std::string_view text, bool (*escapes)(char32_t)) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t next = at;
        const char32_t c = Unicode::scalarAt(text, at, &next);
        const std::string_view read = text.substr(at, next - at);
        // A malformed sequence reads as U+FFFD; its bytes are written as they are but for those a
        // terminal of eight-bit controls would obey.
        if (c == U'\uFFFD' && read != "\xEF\xBF\xBD") {
            for (const char each : read) {
                const auto byte = static_cast<unsigned char>(each);
                if (byte >= 0x80 && byte <= 0x9f)
                    out += "\\x" + hex(byte, 2);
                else
                    out += each;
            }
        } else if (escapes(c)) {
            out += "\\u" + hex(static_cast<unsigned>(c), 4);
        } else {
            out += read;
        }
        at = next;
    }
    return out;
}

}  // namespace

std::string escaped(std::string_view text) { return escapedWhere(text, isEscaped); }

std::string escapedInLine(std::string_view text) { return escapedWhere(text, isEscapedInLine); }

}  // namespace tarvi::TerminalText
