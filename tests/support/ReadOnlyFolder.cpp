/*
 * Takes write access to a folder tree away and gives it back on destruction. The constructor lists
 * the tree's folders, clears their write bits, then tries to make a file; if that still works, it
 * marks each folder immutable too. The destructor walks the same list, and held() repeats the
 * trial.
 */
#include "support/ReadOnlyFolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>


namespace tarvi {

namespace {

namespace fs = std::filesystem;

// Sets or clears the immutable flag of a folder; whether that was done.
bool setImmutable(const fs::path& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The ioctl writes the whole set of flags, so the ones just read are kept and one bit
        // changes.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

bool refusesFiles(const fs::path& folder) {
    const fs::path trial = folder / ".trial";
    const int fd = ::open(trial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // A failed open of whatever kind counts as refusal.
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(trial.c_str());
    return false;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const fs::path& folder) : folder_(folder) {
    folders_.push_back(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_directory()) folders_.push_back(entry.path());
    for (const auto& each : folders_)
        fs::permissions(each, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    if (refusesFiles(folder_)) return;
    immutable_ = true;
    for (const auto& each : folders_) setImmutable(each, true);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    for (const auto& each : folders_) {
        // This comes first, as the mode of an immutable folder cannot be changed, even by root.
        if (immutable_) setImmutable(each, false);
        std::error_code ignored;
        fs::permissions(each, fs::perms::owner_write, fs::perm_options::add, ignored);
    }
}

bool ReadOnlyFolder::held() const { return refusesFiles(folder_); }

}  // namespace tarvi
