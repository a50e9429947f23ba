/*
 * Joins a relative path to a folder after normalising it, so "a/../../b" becomes "../b" and is
 * refused.
 */
#include "core/Playbooks/FolderPath.h"

namespace tarvi::FolderPath {

std::optional<Path> inside(const Path& folder, const Path& relative) {
    const Path normal = relative.lexically_normal();
    if (normal.empty() || normal.is_absolute() || *normal.begin() == "..") return std::nullopt;
    return folder / normal;
}

}  // namespace tarvi::FolderPath
