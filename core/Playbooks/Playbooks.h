#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Playbooks/Book.h"
#include "platform/system/Bytes.h"
#include "platform/system/Files.h"

namespace tarvi {

class ListingCache;

// The playbook store: the stock playbooks, the user's library (one folder per playbook in the
// library's "Playbooks") and the copies a project package keeps of the versions it uses (its
// folder "playbooks", one folder per version named "<id>@<version>.tvplay"). Thread-safe.
namespace Playbooks {

inline constexpr const char* fileExtension = "tvplay";

// One asset to save with a playbook: a file and its path under the playbook's "assets".
struct Asset {
    Path from;
    std::string name;
};

// The playbooks built into the program, decoded once on first use.
const std::vector<Book>& stock();

// Reads one playbook folder. Throws the file's read error or the decoder's Problem.
Book load(const Path& folder);
// The stock playbooks, then every readable playbook of the library sorted by name.
std::vector<Book> library();
// The first book of the library with this id.
std::optional<Book> find(const std::string& id);
// A project's reference to a playbook: its own copy of that version first, then the library
// (a stock playbook answers for every version).
std::optional<Book> book(const std::string& id, std::optional<std::int64_t> version, const std::optional<Path>& project);
// The project's own copy of a playbook version.
std::optional<Book> copyOf(const std::string& id, std::int64_t version, const Path& project);
// The folder of the project's copy of the book's version, made when missing. Throws.
Path copy(const Book& book, const Path& project);
// The JSON text in which playbooks are stored: pretty, sorted keys, "/" unescaped.
Bytes encoded(const Playbook& playbook);
// Throws a Problem while any of the files or folders is still in the cloud (asking for them).
void ready(const std::vector<Path>& files);

// Saves a playbook to the library as a new playbook or as the next version of the library
// playbook with its id, keeping the previous version and logging the change. Returns the saved
// book read back from its folder. Throws; the library is untouched unless the save succeeds.
Book write(const Playbook& playbook, const std::vector<Asset>& assets, const std::string& by);
// The change lines between two playbook JSON texts; none when either does not parse.
std::vector<std::string> diff(const Bytes& before, const Bytes& after);

// The process's listing cache.
ListingCache& cache();

}  // namespace Playbooks

}  // namespace tarvi
