#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>

#include "core/Playbooks/Library.h"
#include "core/Playbooks/ListingCache.h"
#include "core/Playbooks/Playbooks.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/system/Folders.h"
#include "platform/system/FreeNames.h"
#include "platform/system/Uuid.h"

namespace tarvi::Playbooks {

namespace {

// Removes the save's working folder however the save ends.
class WorkingFolder {
public:
    WorkingFolder() : path_(std::filesystem::temp_directory_path() / Uuid::random().text()) {}
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder() { Folders::removeQuietly(path_); }
    const Path& path() const { return path_; }

private:
    Path path_;
};

// The longest name of a file or folder that the file systems the library lives on take, in bytes.
constexpr std::size_t kLongestName = 255;

// The text cut to at most `most` bytes, never inside a character's UTF-8 bytes.
std::string cutToBytes(std::string text, std::size_t most) {
    if (text.size() <= most) return text;
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// The folder for a new library playbook: its name made safe as a folder name and cut to what the
// file system takes, with a number added while the name is taken.
Path freeFolder(const std::string& name) {
    std::string base = name;
    std::replace(base.begin(), base.end(), '/', '-');
    std::replace(base.begin(), base.end(), ':', '-');
    const auto first = base.find_first_not_of(" \t");
    base = first == std::string::npos ? "" : base.substr(first, base.find_last_not_of(" \t") - first + 1);
    if (base.empty()) base = "Playbook";
    const std::string extension = std::string(".") + fileExtension;
    const auto candidate = [&](int number) {
        const std::string suffix = number == 1 ? "" : " " + std::to_string(number);
        const std::string cut = cutToBytes(base, kLongestName - suffix.size() - extension.size());
        return Library::playbooks() / (cut + suffix + extension);
    };
    const auto number = FreeNames::first([&](int number) { return !Files::exists(candidate(number)); });
    if (!number) throw Problem("The library has no free folder name for \u201C" + name + "\u201D.");
    return candidate(*number);
}

bool isInside(const Path& path, const Path& folder) {
    const auto relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

Problem outside(const std::string& name) {
    return Problem("The asset name \u201C" + name + "\u201D must be a path inside the playbook's assets folder.");
}

// Copies one asset into the working folder's "assets". A name must stay inside that folder: no
// "..", no absolute path, and no way out through a link that is already there.
void copyAsset(const Asset& asset, const Path& working) {
    const Path name(asset.name);
    const Path assets = working / "assets";
    if (asset.name.empty() || name.is_absolute() || asset.name.find("..") != std::string::npos) throw outside(asset.name);
    const Path destination = assets / name;
    Files::makeFolders(destination.parent_path());
    std::error_code parentError;
    std::error_code rootError;
    const auto parent = std::filesystem::canonical(destination.parent_path(), parentError);
    const auto root = std::filesystem::canonical(assets, rootError);
    if (parentError || rootError || !isInside(parent, root)) throw outside(asset.name);
    Folders::removeQuietly(destination);
    // Only the regular file named is copied: a link put at its path since is not followed.
    Files::copyNew(asset.from, destination, Files::Links::refuse);
}

void appendLine(const Path& log, const std::string& line) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        // A new playbook has no log yet.
        Files::writeAtomically(log, line);
        return;
    }
    std::size_t written = 0;
    int failure = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failure = errno;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (failure != 0) throw FileError(log.string(), "written", failure);
}

}  // namespace

Book write(const Playbook& given, const std::vector<Asset>& assets, const std::string& by) {
    // The id and the previous version: a library playbook with the id is the one this saves over;
    // a new playbook, or a changed stock playbook, gets an id of its own.
    Playbook playbook = given;
    std::optional<Book> previous;
    if (!given.id) {
        playbook.id = Uuid::random().text();
    } else {
        auto found = find(*given.id);
        if ((!found || !found->folder) && given.id->starts_with("stock.")) {
            playbook.id = Uuid::random().text();
        } else if (found && found->folder) {
            previous = std::move(found);
            playbook.id = previous->id();
        }
    }
    if (previous && previous->version() == std::numeric_limits<std::int64_t>::max())
        throw Problem("\u201C" + previous->playbook.name + "\u201D has reached the highest version number; save it as a new playbook.");
    playbook.version = previous ? previous->version() + 1 : 1;
    const Path target = previous ? *previous->folder : freeFolder(playbook.name);

    std::vector<Path> needed;
    for (const auto& asset : assets) needed.push_back(asset.from);
    if (previous) needed.push_back(*previous->folder);
    ready(needed);

    const WorkingFolder working;
    if (previous)
        Folders::copyTree(*previous->folder, working.path());
    else
        Files::makeFolders(working.path());
    for (const auto& asset : assets) copyAsset(asset, working.path());

    const Bytes text = encoded(playbook);
    Playbook::check(text, working.path());

    Files::makeFolders(working.path() / "versions");
    if (previous) {
        // Keeping the replaced version is the point of a new version: a failed copy fails the save.
        const Path kept = working.path() / "versions" / (std::to_string(previous->version()) + ".json");
        std::error_code error;
        std::filesystem::copy_file(*previous->folder / "playbook.json", kept,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) throw FileError(kept.string(), "written", error.value());
    }

    std::vector<std::string> changes = previous ? diff(encoded(previous->playbook), text) : std::vector<std::string>{};
    for (const auto& asset : assets) changes.push_back("added assets/" + asset.name);
    json::Value line = json::Value::object();
    line["at"] = Date::now().iso8601();
    line["by"] = by;
    line["changes"] = changes;
    line["version"] = *playbook.version;
    appendLine(working.path() / "changes.jsonl", json::dump(line, json::Style::compact) + "\n");

    Files::writeAtomically(working.path() / "playbook.json", text);
    Files::makeFolders(target.parent_path());
    Folders::moveReplacing(working.path(), target);
    cache().clear();
    return load(target);
}

}  // namespace tarvi::Playbooks
