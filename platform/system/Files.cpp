#include "platform/system/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

#include "platform/system/Cancelled.h"
#include "platform/system/FileDescriptor.h"
#include "platform/system/ProcessEnd.h"
#include "platform/system/Uuid.h"
#include "platform/system/UserError.h"

namespace tarvi::Files {

namespace {

void writeAll(int fd, const std::uint8_t* data, std::size_t size, const Path& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw FileError(path.string(), "written", errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Reads until the buffer is full or the file ends; gives the count read.
std::size_t readFully(int fd, std::uint8_t* data, std::size_t size, const Path& path) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t count = ::read(fd, data + got, size - got);
        if (count < 0) {
            if (errno == EINTR) continue;
            throw FileError(path.string(), "read", errno);
        }
        if (count == 0) break;
        got += static_cast<std::size_t>(count);
    }
    return got;
}

// Opens a regular file for reading, with its status; throws FileError for anything else.
FileDescriptor openFile(const Path& path, struct stat& info) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw FileError(path.string(), "read", errno);
    if (::fstat(fd.get(), &info) != 0) throw FileError(path.string(), "read", errno);
    if (S_ISDIR(info.st_mode)) throw FileError(path.string(), "read", EISDIR);
    return fd;
}

constexpr std::size_t blockSize = 65536;

constexpr std::string_view temporaryEnding = ".tmp";


// Whether the name is one that writeAtomically gives its temporary files: ".NAME.<id>.tmp".
bool isTemporaryName(std::string_view name) {
    constexpr std::size_t idLength = 36;
    if (!name.starts_with('.') || !name.ends_with(temporaryEnding)) return false;
    name.remove_suffix(temporaryEnding.size());
    if (name.size() < idLength + 3 || name[name.size() - idLength - 1] != '.') return false;
    return Uuid::parse(name.substr(name.size() - idLength)).has_value();
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the open file is still the one at the path.
bool stillAt(int fd, const Path& path) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(opened, named);
}

// Makes a new temporary file for path in folder and locks it, so that removeLeftoverTemporaries
// passes it over while this writer lives; sets temporary to its path.
FileDescriptor lockedTemporary(const Path& folder, const Path& path, bool privateMode, Path& temporary) {
    // A cleaner may take a new file in the moment before it is locked; then another name is tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        temporary = folder / temporaryPathFor(path).filename();
        FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateMode ? 0600 : 0644));
        if (fd.get() < 0) throw FileError(path.string(), "written", errno);
        if (::flock(fd.get(), LOCK_EX) == 0 && stillAt(fd.get(), temporary)) return fd;
    }
    throw FileError(path.string(), "written", EAGAIN);
}

// Removes the file unless a running writer holds it locked. The lock is held through the unlink,
// so no writer can take the name back in between.
void removeUnlocked(const Path& file) {
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
    if (stillAt(fd.get(), file)) ::unlink(file.c_str());
}

// Whether the entry, or anything in it when it is a folder, changed after the moment.
bool changedSince(const Path& path, std::time_t moment) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    if (info.st_mtime > moment) return true;
    if (!S_ISDIR(info.st_mode)) return false;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error))
        if (changedSince(entry->path(), moment)) return true;
    return false;
}

}  // namespace

Bytes read(const Path& path) {
    struct stat info {};
    const FileDescriptor fd = openFile(path, info);
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[blockSize];
    while (const std::size_t got = readFully(fd.get(), buffer, sizeof buffer, path))
        bytes.insert(bytes.end(), buffer, buffer + got);
    return bytes;
}

void copyNew(const Path& from, const Path& to, Links links) {
    const int noFollow = links == Links::refuse ? O_NOFOLLOW : 0;
    // Not blocking: opening a named pipe would otherwise wait for a writer before it is refused.
    FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | noFollow));
    // A link refused is not permitted, rather than a loop of links.
    if (!in.valid()) throw FileError(from.string(), "read", errno == ELOOP && noFollow != 0 ? EPERM : errno);
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) throw FileError(from.string(), "read", errno);
    // A device or a pipe has no end to copy to.
    if (S_ISDIR(info.st_mode)) throw FileError(from.string(), "read", EISDIR);
    if (!S_ISREG(info.st_mode)) throw FileError(from.string(), "read", EINVAL, "it is not a regular file");
    FileDescriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.get() < 0) throw FileError(to.string(), "written", errno);
    try {
        std::vector<std::uint8_t> buffer(blockSize);
        while (const std::size_t got = readFully(in.get(), buffer.data(), buffer.size(), from)) {
            if (ProcessEnd::begun()) throw Cancelled();
            writeAll(out.get(), buffer.data(), got, to);
        }
        if (out.close() != 0) throw FileError(to.string(), "written", errno);
    } catch (...) {
        ::unlink(to.c_str());
        throw;
    }
}

bool sameContents(const Path& a, const Path& b) {
    try {
        struct stat infoA {}, infoB {};
        const FileDescriptor fdA = openFile(a, infoA);
        const FileDescriptor fdB = openFile(b, infoB);
        if (!S_ISREG(infoA.st_mode) || !S_ISREG(infoB.st_mode) || infoA.st_size != infoB.st_size) return false;
        std::vector<std::uint8_t> blockA(blockSize), blockB(blockSize);
        for (;;) {
            if (ProcessEnd::begun()) throw Cancelled();
            const std::size_t gotA = readFully(fdA.get(), blockA.data(), blockSize, a);
            const std::size_t gotB = readFully(fdB.get(), blockB.data(), blockSize, b);
            if (gotA != gotB || !std::equal(blockA.begin(), blockA.begin() + static_cast<std::ptrdiff_t>(gotA), blockB.begin()))
                return false;
            if (gotA == 0) return true;
        }
    } catch (const FileError&) {
        return false;
    }
}

std::string readText(const Path& path) { return textOf(read(path)); }

void writeAtomically(const Path& path, std::string_view text) { writeAtomically(path, text, std::nullopt); }

void writeAtomically(const Path& path, const Bytes& bytes) { writeAtomically(path, bytes, std::nullopt); }

void writeAtomically(const Path& path, const Bytes& bytes, std::optional<std::filesystem::perms> mode) {
    writeAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mode);
}

// Written from the text itself: a copy of a file of tens of megabytes costs as much as writing it.
void writeAtomically(const Path& path, std::string_view text, std::optional<std::filesystem::perms> mode) {
    const Path folder = path.has_parent_path() ? path.parent_path() : Path(".");
    Path temporary;
    FileDescriptor fd = lockedTemporary(folder, path, mode.has_value(), temporary);
    // The lock belongs to the open file, not to this descriptor: a second one keeps it held until
    // the rename, after the first is closed to learn of late write errors.
    const FileDescriptor holdsLock(::dup(fd.get()));
    try {
        // The mode is set before any byte is written, so no one can read the new file under a
        // wider mode than the one asked for.
        if (mode && ::fchmod(fd.get(), static_cast<mode_t>(*mode) & 07777) != 0)
            throw FileError(path.string(), "written", errno);
        writeAll(fd.get(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), path);
        if (::fsync(fd.get()) != 0) throw FileError(path.string(), "written", errno);
        if (fd.close() != 0) throw FileError(path.string(), "written", errno);
        if (::rename(temporary.c_str(), path.c_str()) != 0) throw FileError(path.string(), "written", errno);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // Make the rename itself durable.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

void removeLeftoverTemporaries(const Path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const Path candidate = entry->path();
        if (isTemporaryName(candidate.filename().string())) removeUnlocked(candidate);
    }
}

Path temporaryPathFor(const Path& path) {
    return path.parent_path() / ("." + path.filename().string() + "." + Uuid::random().text() + std::string(temporaryEnding));
}

void removeAbandonedTemporaries(const Path& folder, std::chrono::seconds idle) {
    const std::time_t before = std::time(nullptr) - static_cast<std::time_t>(idle.count());
    std::vector<Path> abandoned;
    std::error_code error;
    std::filesystem::recursive_directory_iterator entry(folder, error);
    for (const std::filesystem::recursive_directory_iterator end; !error && entry != end; entry.increment(error)) {
        if (!isTemporaryName(entry->path().filename().string())) continue;
        // A temporary folder is judged as a whole.
        entry.disable_recursion_pending();
        if (!changedSince(entry->path(), before)) abandoned.push_back(entry->path());
    }
    for (const Path& each : abandoned) {
        struct stat info {};
        if (::lstat(each.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            std::filesystem::remove_all(each, error);
        } else {
            removeUnlocked(each);
        }
    }
}

void writeNewPrivate(const Path& path, std::initializer_list<std::span<const std::uint8_t>> pieces) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0) throw FileError(path.string(), "written", errno);
    try {
        for (const auto piece : pieces) writeAll(fd.get(), piece.data(), piece.size(), path);
        if (fd.close() != 0) throw FileError(path.string(), "written", errno);
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
}

void makeFolders(const Path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw FileError(folder.string(), "made", error.value());
    if (!std::filesystem::is_directory(folder)) throw FileError(folder.string(), "made", ENOTDIR);
}

bool exists(const Path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string lastComponent(const Path& path) {
    Path named = path;
    while (!named.has_filename() && named.has_relative_path()) named = named.parent_path();
    return named.filename().string();
}

}  // namespace tarvi::Files
