#include "platform/system/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/system/FileDescriptor.h"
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

void copyNew(const Path& from, const Path& to) {
    struct stat info {};
    const FileDescriptor in = openFile(from, info);
    FileDescriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.get() < 0) throw FileError(to.string(), "written", errno);
    try {
        std::vector<std::uint8_t> buffer(blockSize);
        while (const std::size_t got = readFully(in.get(), buffer.data(), buffer.size(), from))
            writeAll(out.get(), buffer.data(), got, to);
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

void writeAtomically(const Path& path, std::string_view text) {
    writeAtomically(path, bytesOf(text));
}

void writeAtomically(const Path& path, const Bytes& bytes) { writeAtomically(path, bytes, std::nullopt); }

void writeAtomically(const Path& path, std::string_view text, std::optional<std::filesystem::perms> mode) {
    writeAtomically(path, bytesOf(text), mode);
}

void writeAtomically(const Path& path, const Bytes& bytes, std::optional<std::filesystem::perms> mode) {
    const Path folder = path.has_parent_path() ? path.parent_path() : Path(".");
    const Path temporary = folder / ("." + path.filename().string() + "." + Uuid::random().text() + ".tmp");
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? 0600 : 0644));
    if (fd.get() < 0) throw FileError(path.string(), "written", errno);
    try {
        // The mode is set before any byte is written, so no one can read the new file under a
        // wider mode than the one asked for.
        if (mode && ::fchmod(fd.get(), static_cast<mode_t>(*mode) & 07777) != 0)
            throw FileError(path.string(), "written", errno);
        writeAll(fd.get(), bytes.data(), bytes.size(), path);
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
