#pragma once

#include <filesystem>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvi::Markers {

// The marker file written beside a stream recording: a ".csv" file (extension in any case) in
// the same folder whose name, without extension, is the longest prefix of the recording's name;
// failing that, when the recording's name has at least 10 characters, the first one in the
// listing whose name starts with those 10. Nothing when the folder cannot be listed.
std::optional<std::filesystem::path> find(const std::filesystem::path& recording);

// The largest marker file read: a real one holds a few hundred lines.
inline constexpr std::uintmax_t largestFile = 16 * 1024 * 1024;

// The whole text of a marker file, a regular file of at most largestFile bytes, with every byte
// sequence that is not UTF-8 replaced by U+FFFD. Nothing for anything else (missing, too large, a
// folder, a device or a pipe); never more than largestFile + 1 bytes are read, so a file that
// grows meanwhile is caught too.
std::optional<std::string> read(const std::filesystem::path& file);

// The marker times in seconds, in file order: the first comma-separated column of each line read
// as seconds, minutes:seconds or hours:minutes:seconds. Lines whose first column is not such a
// time (headers, notes) give nothing.
std::vector<double> parse(std::string_view text);

}  // namespace tarvi::Markers
