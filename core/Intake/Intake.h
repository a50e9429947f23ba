#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvi {

using Path = std::filesystem::path;

// Turning what the user dropped or chose into measured movie files, before they become sources.
// Nothing here reports an error: what cannot be used is left out, and callers notice an empty
// result themselves.
namespace Intake {

// A movie file and its length in seconds (finite, above zero).
struct Measured {
    Path url;
    double length = 0;
    bool operator==(const Measured&) const = default;
};

// The movie files among the paths, folders searched through at every depth (hidden entries and
// the inside of package folders left out), sorted by path in the file manager's natural order.
// Missing paths are passed over; duplicates stay.
std::vector<Path> videos(const std::vector<Path>& paths);

// Whether the name says movie: its extension, in any case, is one of the movie types.
bool isMovie(const Path& path);
// The extensions of the movie types, in lower case, without the dot.
std::span<const std::string_view> movieExtensions();

// The files whose length can be read, in the given order, one after the other. Cloud files whose
// contents are not here are left out, their download started. Movies whose pictures cannot be
// drawn are left out too, with a sentence saying why in `refused` when it is given.
std::vector<Measured> lengths(const std::vector<Path>& files, std::vector<std::string>* refused = nullptr);

// The name of the folder all the files sit in (compared by name, not path), or "Added " and the
// current date and time when there is not exactly one.
std::string groupName(const std::vector<Path>& files);

}  // namespace Intake

}  // namespace tarvi
