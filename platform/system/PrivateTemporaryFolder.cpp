/*
 * Makes the folder first and checks what is there afterwards, so an existing folder and a fresh
 * one pass the same tests.
 */
#include "platform/system/PrivateTemporaryFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/system/UserError.h"

namespace tarvi {

Path privateTemporaryFolder() {
    const Path folder = std::filesystem::temp_directory_path() / ("tarvi-" + std::to_string(::getuid()));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throw FileError(folder.string(), "made", errno);
    // Whatever was there already must be our own folder, not a link or someone else's.
    struct stat info {};
    // lstat does not follow a link, so a link to a folder fails the S_ISDIR test below.
    if (::lstat(folder.c_str(), &info) != 0) throw FileError(folder.string(), "made", errno);
    if (!S_ISDIR(info.st_mode)) throw FileError(folder.string(), "made", ENOTDIR);
    if (info.st_uid != ::getuid()) throw FileError(folder.string(), "made", EACCES);
    // A folder found at 0755 has 0055 under the mask and is narrowed to 0700.
    if ((info.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) throw FileError(folder.string(), "made", errno);
    return folder;
}

}  // namespace tarvi
