#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/Files.h"

namespace tarvi::KeptMedia {

// A file's name with a number put before its extension: "whoosh 2.wav" for n = 2, "whoosh 2"
// for a name without extension; n = 1 gives the name itself.
std::string numbered(const std::string& name, int n);

// Copies a chosen sound, song or picture into the package's "media/<folder>" and gives the
// package-relative text the project refers to it by ("media/sounds/whoosh.wav"). A file of the
// same name and bytes already there is reused; a different one keeps its name and the copy gets
// the next free number. Without a package nothing is copied and the answer is the file's
// absolute path. Throws a UserError to show the user: a file still in the cloud (asked for), a
// copy that failed, which leaves nothing behind, a media folder that leads out of the package
// (OwnFolders), or no free name among FreeNames::most.
std::string keep(const std::optional<Path>& package, std::string_view folder, const Path& file);

}  // namespace tarvi::KeptMedia
