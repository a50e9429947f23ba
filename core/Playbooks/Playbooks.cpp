#include "core/Playbooks/Playbooks.h"

#include <algorithm>

#include "core/Playbooks/Library.h"
#include "core/Playbooks/ListingCache.h"
#include "core/Playbooks/Problem.h"
#include "core/Playbooks/StockPlaybooks.h"
#include "platform/json/Json.h"
#include "platform/system/Folders.h"
#include "platform/system/OwnFolders.h"
#include "platform/text/NaturalOrder.h"

namespace tarvi::Playbooks {

namespace {

// Where a project keeps its copies of playbooks.
const Path copiesFolder = "playbooks";

// The folder of a project's copy of one playbook version, or nothing for an id that would not
// stay a single folder name inside "playbooks".
std::optional<Path> copyFolder(const std::string& id, std::int64_t version, const Path& project) {
    if (id.find('/') != std::string::npos || id.find("..") != std::string::npos) return std::nullopt;
    return project / copiesFolder / (id + "@" + std::to_string(version) + "." + fileExtension);
}

bool isPlaybookFolder(const Path& path) { return path.extension() == std::string(".") + fileExtension; }

}  // namespace

ListingCache& cache() {
    static ListingCache shared;
    return shared;
}

const std::vector<Book>& stock() {
    static const std::vector<Book> books = StockPlaybooks::books(StockPlaybooks::texts());
    return books;
}

Book load(const Path& folder) {
    auto playbook = Playbook::decode(Files::read(folder / "playbook.json"));
    if (!playbook.id) playbook.id = folder.stem().string();
    return Book{std::move(playbook), folder};
}

std::vector<Book> library() {
    const Path folder = Library::playbooks();
    if (auto books = cache().fresh(folder, Date::now())) return std::move(*books);
    const std::uint64_t listedIn = cache().generation();

    std::vector<std::filesystem::directory_entry> entries;
    try {
        entries = Folders::entries(folder);
    } catch (const UserError&) {
        // A library that cannot be listed has no playbooks of its own.
    }
    std::vector<Book> found;
    for (const auto& entry : entries) {
        if (!isPlaybookFolder(entry.path()) || !Library::ask(entry.path() / "playbook.json")) continue;
        try {
            found.push_back(load(entry.path()));
        } catch (const UserError&) {
            // A playbook that cannot be read is left out of the listing.
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Book& a, const Book& b) { return naturalLess(a.playbook.name, b.playbook.name); });

    std::vector<Book> all = stock();
    all.insert(all.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    cache().store(folder, Date::now(), all, listedIn);
    return all;
}

std::optional<Book> find(const std::string& id) {
    for (auto& book : library())
        if (book.id() == id) return std::move(book);
    return std::nullopt;
}

std::optional<Book> copyOf(const std::string& id, std::int64_t version, const Path& project) {
    const auto folder = copyFolder(id, version, project);
    if (!folder) return std::nullopt;
    try {
        return load(*folder);
    } catch (const UserError&) {
        return std::nullopt;
    }
}

std::optional<Book> book(const std::string& id, std::optional<std::int64_t> version, const std::optional<Path>& project) {
    if (version && project)
        if (auto copy = copyOf(id, *version, *project)) return copy;
    auto found = find(id);
    if (!found) return std::nullopt;
    if (!version || found->version() == *version || !found->folder) return found;
    return std::nullopt;
}

Path copy(const Book& book, const Path& project) {
    const auto target = copyFolder(book.id(), book.version(), project);
    if (!target) throw Problem("id: \u201C" + book.id() + "\u201D may not contain / or ..");
    if (Files::exists(*target)) return *target;
    if (book.folder) ready({*book.folder / "assets"});

    // The copy is made under a hidden name and renamed into place whole, so that a copy that
    // fails half-way never leaves a folder that later passes for a complete one.
    // The package's own folder: a link out of it would take the copy to a folder of its sender's choosing.
    OwnFolders::made(project, copiesFolder);
    const Path staging = Folders::siblingTemporary(*target);
    try {
        Files::makeFolders(staging);
        if (book.folder && Files::exists(*book.folder / "assets")) Folders::copyTree(*book.folder / "assets", staging / "assets");
        Files::writeAtomically(staging / "playbook.json", encoded(book.playbook));
        // Another copy of the same version that got there first is just as good.
        if (!Folders::moveIfAbsent(staging, *target)) Folders::removeQuietly(staging);
    } catch (...) {
        Folders::removeQuietly(staging);
        throw;
    }
    return *target;
}

Bytes encoded(const Playbook& playbook) {
    try {
        return bytesOf(json::dump(playbook.toJson(), json::Style::pretty));
    } catch (const UserError&) {
        return {};
    }
}

void ready(const std::vector<Path>& files) {
    const auto away = Library::away(files);
    const std::string rest = " still in iCloud. It is downloading now; try again in a moment.";
    if (away.size() == 1) throw Problem("\u201C" + Files::lastComponent(away.front()) + "\u201D is" + rest);
    if (away.size() > 1) throw Problem(std::to_string(away.size()) + " of its files are" + rest);
}

}  // namespace tarvi::Playbooks
