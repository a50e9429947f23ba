#include "core/Intake/Markers.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/text/Unicode.h"
#include "platform/text/Utf8Repair.h"

namespace tarvi::Markers {

namespace {

// The length in bytes of the UTF-8 sequence that starts with this byte.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// The first `count` characters of the text, or nothing when it is shorter.
std::optional<std::string_view> leadingCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (at >= text.size()) return std::nullopt;
        at += sequenceLength(static_cast<unsigned char>(text[at]));
    }
    return text.substr(0, std::min(at, text.size()));
}

// The length of a line break at the position (CR LF counts as one), or 0.
std::size_t lineBreakAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    switch (byte(at)) {
        case '\n': case '\v': case '\f': return 1;
        case '\r': return byte(at + 1) == '\n' ? 2 : 1;
        case 0xC2: return byte(at + 1) == 0x85 ? 2 : 0;                        // next line
        case 0xE2: return byte(at + 1) == 0x80 && (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9) ? 3 : 0;
        default: return 0;
    }
}

// The length of a space separator or tab at the position, or 0.
std::size_t spaceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned first = byte(at);
    if (first == ' ' || first == '\t') return 1;
    if (first == 0xC2 && byte(at + 1) == 0xA0) return 2;                          // no-break space
    if (first == 0xE1 && byte(at + 1) == 0x9A && byte(at + 2) == 0x80) return 3;  // ogham space mark
    if (first == 0xE2 && byte(at + 1) == 0x80) {
        const unsigned third = byte(at + 2);
        if ((third >= 0x80 && third <= 0x8A) || third == 0xAF) return 3;          // en quad … hair, narrow
    }
    if (first == 0xE2 && byte(at + 1) == 0x81 && byte(at + 2) == 0x9F) return 3;  // medium mathematical
    if (first == 0xE3 && byte(at + 1) == 0x80 && byte(at + 2) == 0x80) return 3;  // ideographic
    return 0;
}

std::string_view trimmed(std::string_view text) {
    for (std::size_t n; !text.empty() && (n = spaceAt(text, 0)) > 0;) text.remove_prefix(n);
    // Trailing spaces: step back over whole characters, testing each one from its start.
    for (bool changed = true; changed && !text.empty();) {
        changed = false;
        for (std::size_t n = 1; n <= 3 && n <= text.size(); ++n) {
            if (spaceAt(text, text.size() - n) == n) {
                text.remove_suffix(n);
                changed = true;
                break;
            }
        }
    }
    return text;
}

// The whole text as a finite number: an optional sign, digits, fraction and exponent.
std::optional<double> number(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-') || text.starts_with('+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> timeOf(std::string_view column) {
    double value = 0;
    int pieces = 0;
    std::size_t start = 0;
    while (start <= column.size()) {
        const std::size_t colon = std::min(column.find(':', start), column.size());
        const std::string_view piece = column.substr(start, colon - start);
        start = colon + 1;
        if (piece.empty()) continue;
        if (++pieces > 3) return std::nullopt;
        const auto seconds = number(trimmed(piece));
        if (!seconds) return std::nullopt;
        value = value * 60 + *seconds;
    }
    if (pieces == 0 || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> read(const std::filesystem::path& file) {
    std::error_code error;
    // Asked before opening: opening a pipe would wait for a writer.
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::is_regular_file(status)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > largestFile) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > largestFile) return std::nullopt;
    // A stray byte that is not UTF-8 (a note typed in another encoding) costs only itself, not
    // every marker of the file.
    return repairUtf8(text);
}

std::vector<double> parse(std::string_view text) {
    std::vector<double> times;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t breakLength = at < text.size() ? lineBreakAt(text, at) : 1;
        if (breakLength == 0) {
            at += sequenceLength(static_cast<unsigned char>(text[at]));
            continue;
        }
        const std::string_view line = text.substr(lineStart, std::min(at, text.size()) - lineStart);
        if (!line.empty()) {
            if (const auto time = timeOf(line.substr(0, line.find(',')))) times.push_back(*time);
        }
        at += breakLength;
        lineStart = at;
    }
    return times;
}

std::optional<std::filesystem::path> find(const std::filesystem::path& recording) {
    const std::string base = recording.stem().string();
    std::error_code error;
    std::filesystem::directory_iterator listing(recording.parent_path().empty() ? "." : recording.parent_path(), error);
    if (error) return std::nullopt;
    std::vector<std::filesystem::path> markerFiles;
    for (auto entry = listing; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (error) break;
        if (Unicode::lower(entry->path().extension().string()) == ".csv") markerFiles.push_back(entry->path());
    }
    // Every candidate is a prefix of the same name, so a longer one in bytes is longer in
    // characters too.
    std::optional<std::filesystem::path> best;
    std::size_t bestLength = 0;
    for (const auto& file : markerFiles) {
        const std::string name = file.stem().string();
        if (base.starts_with(name) && (!best || name.size() > bestLength)) {
            best = file;
            bestLength = name.size();
        }
    }
    if (best) return best;
    const auto start = leadingCharacters(base, 10);
    if (!start) return std::nullopt;
    for (const auto& file : markerFiles) {
        if (file.stem().string().starts_with(*start)) return file;
    }
    return std::nullopt;
}

}  // namespace tarvi::Markers
