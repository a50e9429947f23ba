#include "platform/system/OwnFolders.h"

#include <system_error>

#include "platform/system/UserError.h"

namespace tarvi::OwnFolders {

namespace {

// Whether the path resolves to something strictly inside the resolved root; a path that is not
// there counts as inside (its parent was judged already).
bool resolvesInside(const Path& path, const Path& resolvedRoot) {
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found) return true;
    if (error) return false;
    // A dangling link fails here too: what it would create is outside anyone's judgement.
    const Path resolved = std::filesystem::canonical(path, error);
    if (error) return false;
    const Path relative = resolved.lexically_relative(resolvedRoot);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// The root with every link in it resolved. Throws FileError.
Path resolvedRoot(const Path& root) {
    std::error_code error;
    Path resolved = std::filesystem::canonical(root, error);
    if (error) throw FileError(root.string(), "read", error.value());
    return resolved;
}

UserError leadsOut(const Path& root, const Path& name) {
    return UserError("“" + name.string() + "” in “" + Files::lastComponent(root) +
                     "” leads to a folder outside it, so nothing is written there.");
}

}  // namespace

bool isOwn(const Path& root, const Path& name) {
    std::error_code error;
    const Path resolved = std::filesystem::canonical(root, error);
    if (error) return std::filesystem::symlink_status(root, error).type() == std::filesystem::file_type::not_found;
    Path at = root;
    for (const auto& part : name) {
        at /= part;
        if (!resolvesInside(at, resolved)) return false;
    }
    return true;
}

Path made(const Path& root, const Path& name) {
    Files::makeFolders(root);
    const Path resolved = resolvedRoot(root);
    Path at = root;
    for (const auto& part : name) {
        at /= part;
        // Only a name where nothing is, not even a dangling link, is made; what is there is judged.
        if (!Files::exists(at)) Files::makeFolders(at);
        if (!resolvesInside(at, resolved)) throw leadsOut(root, name);
    }
    return at;
}

}  // namespace tarvi::OwnFolders
