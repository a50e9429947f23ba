#pragma once

#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "core/Format/CaptionStyle.h"
#include "platform/system/Defaults.h"
#include "platform/system/Files.h"

namespace tarvi {

// The user's library folder, shared by every project: saved playbooks, sound effects, music and
// saved caption styles. Every path is worked out from the settings at each call, so a changed
// setting counts from the next call. Thread-safe, apart from setting the override, which the
// program does only before it starts working.
namespace Library {

// When set, the library folder; the sounds and music settings are then not consulted either.
std::optional<Path> override();
void setOverride(std::optional<Path> folder);

// The "libraryFolder" setting, else "~/Videos/Tarvi".
Path folder(const Defaults& settings = Defaults::shared());
Path playbooks(const Defaults& settings = Defaults::shared());
// The "soundsFolder" setting, else "Sounds" in the library folder.
Path sounds(const Defaults& settings = Defaults::shared());
// The "musicFolder" setting, else "Music" in the library folder.
Path music(const Defaults& settings = Defaults::shared());
Path stylesFile(const Defaults& settings = Defaults::shared());

// The saved caption styles, in file order; none when the file is missing or does not read whole.
std::vector<CaptionStyle> styles(const Defaults& settings = Defaults::shared());
// The saved caption styles for a change of the list: none when the file is missing or blank;
// throws when it is there but cannot be read or decoded whole, so that a rewrite cannot lose it.
std::vector<CaptionStyle> readStyles(const Defaults& settings = Defaults::shared());
// Replaces the saved caption styles, making the library folder when it is missing. Throws the
// error of the step that fails; the old file stays whole.
void saveStyles(const std::vector<CaptionStyle>& styles, const Defaults& settings = Defaults::shared());

// The file extensions taken as sound files, in lower case.
const std::set<std::string>& audio();

// One sound file of a listing: the first-level subfolder that holds it ("" at the top) and the
// file itself.
struct AudioFile {
    std::string folder;
    Path file;
    bool operator==(const AudioFile&) const = default;
};

// The sound files at the top of a folder and in its first-level subfolders, in the order a file
// browser shows them: the top first, then each subfolder. Never fails; what cannot be listed
// gives nothing.
std::vector<AudioFile> audioFiles(const Path& folder);

// Whether a file's current contents are on this computer.
bool here(const Path& file);
// Whether the file is here; when it is not, asks for it.
bool ask(const Path& file);
// The files that are not here, in the given order, each asked for.
std::vector<Path> away(const std::vector<Path>& files);
// Waits, testing every quarter second, up to `limit` seconds for a file to be here; false when it
// did not come in time or the wait was stopped.
bool fetch(const Path& file, double limit, std::stop_token stop = {});

}  // namespace Library

}  // namespace tarvi
