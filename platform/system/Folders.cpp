#include "platform/system/Folders.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>

#include "platform/system/UserError.h"

namespace tarvi::Folders {

namespace {

int renameWith(const Path& from, const Path& to, unsigned flags) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0 ? 0 : errno;
}

// Exchanges two paths in one step where the file system can; else moves the old one aside,
// the new one in, and the old one out, undoing the first move when the second fails.
void exchange(const Path& from, const Path& to) {
    const int error = renameWith(from, to, RENAME_EXCHANGE);
    if (error == 0) return;
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP) throw FileError(to.string(), "replaced", error);
    const Path aside = siblingTemporary(to);
    if (::rename(to.c_str(), aside.c_str()) != 0) throw FileError(to.string(), "replaced", errno);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int failed = errno;
        ::rename(aside.c_str(), to.c_str());
        throw FileError(to.string(), "replaced", failed);
    }
    if (::rename(aside.c_str(), from.c_str()) != 0) removeQuietly(aside);
}

}  // namespace

std::vector<std::filesystem::directory_entry> entries(const Path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) throw FileError(folder.string(), "listed", error.value());
    std::vector<std::filesystem::directory_entry> out;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) throw FileError(folder.string(), "listed", error.value());
        out.push_back(*it);
    }
    if (error) throw FileError(folder.string(), "listed", error.value());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.path().filename().native() < b.path().filename().native();
    });
    return out;
}

void copyTree(const Path& from, const Path& to) {
    std::error_code error;
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks,
                          error);
    if (error) throw FileError(from.string(), "copied", error.value());
}

void moveReplacing(const Path& from, const Path& to) {
    Path source = from;
    Path staged;
    int error = renameWith(from, to, RENAME_NOREPLACE);
    if (error == 0) return;
    if (error == EXDEV) {
        // A folder on another file system cannot be renamed into place: copy it next to the
        // target first, so that the step that makes it visible is still a rename.
        staged = siblingTemporary(to);
        try {
            copyTree(from, staged);
        } catch (...) {
            removeQuietly(staged);
            throw;
        }
        source = staged;
        error = renameWith(source, to, RENAME_NOREPLACE);
    }
    try {
        const bool noExclusiveRename = error == EINVAL || error == ENOSYS || error == ENOTSUP;
        if (error == EEXIST || error == ENOTEMPTY || (noExclusiveRename && Files::exists(to))) {
            exchange(source, to);
            removeQuietly(source);  // now the old folder
        } else if (noExclusiveRename) {
            if (::rename(source.c_str(), to.c_str()) != 0) throw FileError(to.string(), "moved", errno);
        } else if (error != 0) {
            throw FileError(to.string(), "moved", error);
        }
    } catch (...) {
        if (!staged.empty()) removeQuietly(staged);
        throw;
    }
    if (!staged.empty()) removeQuietly(from);
}

bool moveIfAbsent(const Path& from, const Path& to) {
    int error = renameWith(from, to, RENAME_NOREPLACE);
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
        // No exclusive rename here: a plain rename onto an empty folder would succeed, so test first.
        if (Files::exists(to)) return false;
        error = ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    if (error == 0) return true;
    if (error == EEXIST || error == ENOTEMPTY) return false;
    throw FileError(to.string(), "moved", error);
}

void removeQuietly(const Path& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

Path siblingTemporary(const Path& path) { return Files::temporaryPathFor(path); }

}  // namespace tarvi::Folders
