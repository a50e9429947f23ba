/*
 * Decides whether a file may serve as a picture, movie or sound, and words the reason when it may
 * not. refusal() checks the name first, then startOf() opens the file and reads its first bytes,
 * and picture(), movie() or sound() looks for a known signature in them. The file is opened only
 * once its extension fits, and a failure to open or read it is reported in place of a wrong kind.
 */
#include "app/MCP/LayerFiles.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cctype>
#include <optional>
#include <set>
#include <string>

#include "core/Playbooks/Library.h"
#include "platform/system/FileDescriptor.h"

namespace tarvi::LayerFiles {

namespace {

// The first bytes of a file, as far as the signatures below look.
using Start = std::string;

// The extension without its dot, so "Photo.JPG" gives "jpg"; a name without one gives an empty
// string. The cast to unsigned char is needed because tolower is undefined for negative values.
std::string lowerExtension(const Path& file) {
    std::string extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return extension;
}

// The length test comes first because compare throws when the offset lies past the end. A start
// too short for a signature simply does not match.
bool at(const Start& start, std::size_t offset, std::string_view bytes) {
    return start.size() >= offset + bytes.size() && start.compare(offset, bytes.size(), bytes) == 0;
}

// An ISO media file (MP4, QuickTime, HEIF): its first box, by its type.
bool isoBox(const Start& start, std::initializer_list<std::string_view> types) {
    // A box begins with its four-byte size, so its type stands at offset 4.
    return std::any_of(types.begin(), types.end(), [&](std::string_view type) { return at(start, 4, type); });
}

// Looks at the major brand alone, which follows "ftyp" at offset 8; compatible brands listed after
// it are not consulted.
bool heif(const Start& start) {
    static constexpr std::array<std::string_view, 7> brands{"heic", "heix", "heim", "heis", "mif1", "msf1", "avif"};
    return at(start, 4, "ftyp") &&
           std::any_of(brands.begin(), brands.end(), [&](std::string_view brand) { return at(start, 8, brand); });
}

bool picture(const Start& start) {
    // The two TIFF signatures contain a zero byte, so their length is given; without it the view
    // would end before that byte.
    return at(start, 0, "\x89PNG\r\n\x1a\n") || at(start, 0, "\xFF\xD8\xFF") || at(start, 0, "GIF8") ||
           (at(start, 0, "RIFF") && at(start, 8, "WEBP")) || at(start, 0, "BM") ||
           at(start, 0, std::string_view("II*\0", 4)) || at(start, 0, std::string_view("MM\0*", 4)) || heif(start);
}

bool movie(const Start& start) {
    return isoBox(start, {"ftyp", "moov", "mdat", "wide", "free", "skip", "pnot"}) || at(start, 0, "\x1A\x45\xDF\xA3");
}

bool sound(const Start& start) {
    // A frame starts with eleven set bits: 0xFF, then a byte whose top three are set. FF FB passes
    // (FB & E0 is E0), while a JPEG's FF D8 does not (D8 & E0 is C0).
    const bool mpegFrame = start.size() >= 2 && static_cast<unsigned char>(start[0]) == 0xFF &&
                           (static_cast<unsigned char>(start[1]) & 0xE0) == 0xE0;
    return (at(start, 0, "RIFF") && at(start, 8, "WAVE")) || at(start, 0, "ID3") || mpegFrame ||
           isoBox(start, {"ftyp"}) || at(start, 0, "FORM") || at(start, 0, "caff") || at(start, 0, "fLaC") ||
           at(start, 0, "OggS");
}

// The first bytes of a regular file opened without following a link at its path, or why there
// are none.
struct Opened {
    std::optional<Start> start;
    std::string refusal;
};

Opened startOf(const Path& file) {
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer. O_NOFOLLOW refuses a
    // link only as the last part of the path; links among the folders are still followed.
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno == ENOENT || errno == ENOTDIR) return {std::nullopt, "is not there"};
        if (errno == ELOOP) return {std::nullopt, "is a link; name the file it leads to"};
        return {std::nullopt, "cannot be read"};
    }
    struct stat info {};
    // Asks the open descriptor rather than the path, so the type checked is that of the very file
    // read below.
    if (::fstat(fd.get(), &info) != 0) return {std::nullopt, "cannot be read"};
    if (!S_ISREG(info.st_mode)) return {std::nullopt, "is not a regular file"};
    // The farthest signature ends at byte 12, so 16 bytes are enough. An empty file gives an empty
    // start, which matches nothing.
    std::array<char, 16> bytes{};
    const ssize_t got = ::read(fd.get(), bytes.data(), bytes.size());
    if (got < 0) return {std::nullopt, "cannot be read"};
    return {Start(bytes.data(), static_cast<std::size_t>(got)), {}};
}

}  // namespace

std::optional<std::string> refusal(std::string_view key, const Path& file) {
    static const std::set<std::string> pictures{"png", "jpg", "jpeg", "gif", "webp", "heic", "bmp", "tif", "tiff"};
    static const std::set<std::string> movies{"mp4", "mov", "m4v", "webm"};
    const auto extension = lowerExtension(file);
    // A key other than "image" and "video" is treated as a sound, here and in both choices below.
    const std::string kind = key == "image" ? "is not a picture" : key == "video" ? "is not a movie" : "is not a sound";
    const bool named = key == "image"   ? pictures.contains(extension)
                       : key == "video" ? movies.contains(extension)
                                        : Library::audio().contains(extension);
    if (!named) return kind + " by its name";
    const auto opened = startOf(file);
    if (!opened.start) return opened.refusal;
    const bool is = key == "image" ? picture(*opened.start) : key == "video" ? movie(*opened.start) : sound(*opened.start);
    if (!is) return kind;
    return std::nullopt;
}

}  // namespace tarvi::LayerFiles
