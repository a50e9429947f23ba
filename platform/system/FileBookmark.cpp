/*
 * Turns a path into a compact byte record of the file's identity and later leads such a record
 * back to a path. make() stats the path and writes magic, version, three numbers and the path
 * text; decode() reads the same layout, so the two must change together. resolve() tries the
 * recorded path first, and when another file or nothing is there, searchNear() runs one Search
 * over two folder trees. That Search carries its entry count and best weaker match from the first
 * tree to the second.
 */
#include "platform/system/FileBookmark.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string_view>
#include <system_error>
#include <utility>

namespace tarvi::FileBookmark {

namespace {

// "TVBK" and a version byte open every record, so that bytes made by anything else are told apart.
constexpr std::array<std::uint8_t, 4> magic{'T', 'V', 'B', 'K'};
// decode() refuses a record with another number here, so raising it makes existing bookmarks
// unreadable.
constexpr std::uint8_t version = 1;
// 4 + 1 + 24 = 29 bytes; the path text starts at offset 29 and runs to the end, so it needs no
// length field.
constexpr std::size_t headerSize = magic.size() + 1 + 3 * 8;

// How far below the searched folders the search goes, and how many entries it looks at in all.
constexpr int oldFolderDepth = 2;
constexpr int parentFolderDepth = 3;
constexpr std::size_t mostEntries = 20000;

struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    bool regularFile = false;

    bool sameFile(const Identity& other) const { return device == other.device && inode == other.inode; }
};

struct Record {
    Identity identity;
    Path path;
};

// Follows symbolic links, so a link has the identity of its target. Any stat failure, not just a
// missing file, gives nothing.
std::optional<Identity> identityOf(const Path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return Identity{.device = static_cast<std::uint64_t>(info.st_dev),
                    .inode = static_cast<std::uint64_t>(info.st_ino),
                    .size = static_cast<std::uint64_t>(info.st_size),
                    .regularFile = S_ISREG(info.st_mode)};
}

// Lowest byte first whatever the machine's byte order: 0x0102 becomes 02 01 and six zero bytes.
void putNumber(Bytes& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t numberAt(const Bytes& bytes, std::size_t at) {
    std::uint64_t value = 0;
    // Widened before the shift, since a byte promoted to int cannot be shifted by up to 56 bits.
    for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    return value;
}

std::optional<Record> decode(const Bytes& bytes) {
    // The length is tested first, which keeps the later reads in bounds; a record of exactly 29
    // bytes has no path and is refused.
    if (bytes.size() <= headerSize || !std::equal(magic.begin(), magic.end(), bytes.begin()) ||
        bytes[magic.size()] != version)
        return std::nullopt;
    const std::size_t numbers = magic.size() + 1;
    return Record{
        .identity = {.device = numberAt(bytes, numbers), .inode = numberAt(bytes, numbers + 8),
                     .size = numberAt(bytes, numbers + 16)},
        .path = Path(std::string(bytes.begin() + static_cast<std::ptrdiff_t>(headerSize), bytes.end())),
    };
}

// Walks folders breadth first, nearest entries first, within a depth and the shared entry budget.
class Search {
public:
    // Keeps a reference, so the record must outlive the search.
    explicit Search(const Record& record) : record_(record) {}

    // Looks below the folder, passing over the folder skipped (already searched); true once the
    // file itself (same device and inode) is found.
    bool look(const Path& root, int depth, const Path& skipped = {}) {
        std::deque<std::pair<Path, int>> folders{{root, 0}};
        while (!folders.empty()) {
            auto [folder, level] = std::move(folders.front());
            folders.pop_front();
            std::error_code error;
            std::filesystem::directory_iterator entries(
                folder, std::filesystem::directory_options::skip_permission_denied, error);
            // An error ends only this folder's listing; the queued folders are still searched.
            for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
                // The count is not reset between calls, so once it is used up a second look()
                // stops at its first entry.
                if (++looked_ > mostEntries) return false;
                const Path& path = entries->path();
                // Links to folders are not followed, so that the search cannot loop.
                std::error_code entryError;
                if (entries->symlink_status(entryError).type() == std::filesystem::file_type::directory) {
                    // With depth 2, folders at level 2 are still listed but their subfolders are
                    // not queued.
                    if (level < depth && path != skipped) folders.emplace_back(path, level + 1);
                } else if (consider(path)) {
                    return true;
                }
            }
        }
        return false;
    }

    std::optional<Path> found() const { return sameFile_ ? sameFile_ : sameNameAndSize_; }

private:
    bool consider(const Path& path) {
        const auto identity = identityOf(path);
        if (!identity) return false;
        // A deleted file's inode is soon given to a new file, so away from the recorded path the
        // size must agree too.
        if (identity->sameFile(record_.identity) && identity->size == record_.identity.size) {
            sameFile_ = path;
            return true;
        }
        // Only the first such match is kept, and the search goes on because an exact match may
        // still follow.
        if (!sameNameAndSize_ && identity->regularFile && identity->size == record_.identity.size &&
            path.filename() == record_.path.filename())
            sameNameAndSize_ = path;
        return false;
    }

    const Record& record_;
    std::size_t looked_ = 0;
    std::optional<Path> sameFile_;
    std::optional<Path> sameNameAndSize_;
};

std::optional<Path> searchNear(const Record& record) {
    const Path oldFolder = record.path.parent_path();
    const Path parentFolder = oldFolder.parent_path();
    Search search(record);
    if (search.look(oldFolder, oldFolderDepth)) return search.found();
    // At the file system root a folder is its own parent, and a second pass would repeat the
    // first. A weaker match in the old folder does not prevent this pass.
    if (parentFolder != oldFolder && search.look(parentFolder, parentFolderDepth, oldFolder)) return search.found();
    // Reached without an exact match; gives the weaker one, if any.
    return search.found();
}

}  // namespace

std::optional<Bytes> make(const Path& path) {
    const auto identity = identityOf(path);
    if (!identity) return std::nullopt;
    Bytes out(magic.begin(), magic.end());
    out.push_back(version);
    putNumber(out, identity->device);
    putNumber(out, identity->inode);
    putNumber(out, identity->size);
    const std::string text = path.string();
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

std::optional<Resolved> resolve(const Bytes& bookmark) {
    const auto record = decode(bookmark);
    if (!record) return std::nullopt;
    const auto atRecordedPath = identityOf(record->path);
    std::optional<Path> found;
    // Size is not compared here: a file edited in place from 100 to 120 bytes still resolves to
    // its path, and is then marked stale.
    if (atRecordedPath && atRecordedPath->sameFile(record->identity))
        found = record->path;
    else
        found = searchNear(*record);
    if (!found) return std::nullopt;
    // Looked up again because the file may have gone since it was found, and a match by name and
    // size has another identity.
    const auto now = identityOf(*found);
    if (!now) return std::nullopt;
    const bool stale = *found != record->path || !now->sameFile(record->identity) || now->size != record->identity.size;
    return Resolved{.path = *found, .stale = stale};
}

}  // namespace tarvi::FileBookmark
