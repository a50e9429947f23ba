/*
 * Turns the assistant's library calls into reply text: the reading calls list or look up what the
 * library holds, and writePlaybook changes it. A playbook to be saved passes through an
 * AssetGatherer first, which notes the files its layers name and rewrites those layers, and only
 * then through the playbook's own check and the save. A refused file, or a fault in the text,
 * leaves by exception before the save. Nothing is kept here between calls.
 */
#include "app/MCP/MCPLibraryTools.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "app/Editor/KeptMedia.h"
#include "app/Editor/LibraryNews.h"
#include "app/MCP/LayerFiles.h"
#include "core/Playbooks/Library.h"
#include "core/Playbooks/Playbooks.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "platform/text/Utf8Repair.h"

namespace tarvi::MCPLibraryTools {

namespace {

constexpr std::size_t mostSounds = 300;

// A missing key, a value that is not a string and a blank one all give empty text, so callers
// cannot tell them apart. Only spaces and tabs are cut, and only at the ends: "  a b" has its
// first letter at 2 and its last at 4, so 4 - 2 + 1 = 3 characters are kept, "a b".
std::string trimmedText(const json::Value& arguments, const char* key) {
    const auto found = arguments.find(key);
    if (found == arguments.end() || !found->is_string()) return {};
    const auto& text = found->get_ref<const std::string&>();
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The files a playbook's layers name by absolute path that become its assets, each under a name
// of its own in "assets". Paths that cannot be taken are left for the checker to report.
class AssetGatherer {
public:
    // Edits the playbook in place, so the caller must encode it again for the new names to count.
    void gather(json::Value& playbook) {
        const auto layers = playbook.find("layers");
        if (layers == playbook.end() || !layers->is_array()) return;
        std::size_t index = 0;
        for (auto& layer : *layers) {
            // Counted before the object check, so that an entry that is skipped still takes its
            // number and "layers[2].image" names the third entry as it was sent.
            const std::string place = "layers[" + std::to_string(index++) + "].";
            if (!layer.is_object()) continue;
            for (const char* key : {"image", "video", "sound"}) {
                const auto value = layer.find(key);
                if (value == layer.end() || !value->is_string()) continue;
                // A value that is not taken keeps its text, so the checker judges what the
                // assistant wrote.
                if (auto name = take(place + key, key, value->get<std::string>())) *value = "assets/" + *name;
            }
        }
    }

    const std::vector<Playbooks::Asset>& assets() const { return assets_; }
    // Why files named by absolute path could not be taken, one line each, naming the layer's key.
    const std::vector<std::string>& refused() const { return refused_; }

private:
    std::optional<std::string> take(const std::string& place, std::string_view key, const std::string& text) {
        const Path file(text);
        // Paths that are no file's (relative, climbing, templated, cut short) are the checker's to refuse.
        if (!file.is_absolute() || text.find("..") != std::string::npos || text.find('$') != std::string::npos ||
            Unicode::any(text, Unicode::isControl))
            return std::nullopt;
        // Asked before the look for a file already taken, so a refused file named by two layers
        // gives two lines, one for each place.
        if (const auto why = LayerFiles::refusal(key, file)) {
            refused_.push_back(place + ": " + text + " " + *why + ".");
            return std::nullopt;
        }
        // Two layers naming the same path share one asset and one copy.
        const auto same = named_.find(file);
        if (same != named_.end()) return same->second;
        const std::string name = freeName(file);
        named_.emplace(file, name);
        assets_.push_back({file, name});
        return name;
    }

    // The file's name, numbered when another file took it already: "logo 2.png".
    std::string freeName(const Path& file) {
        std::string name = file.filename().string();
        // Numbers are put on the file's own name, not on the last try: a third "logo.png" from
        // another folder becomes "logo 3.png" after "logo 2.png" is found taken.
        for (int number = 2; taken_.contains(name); ++number) name = KeptMedia::numbered(file.filename().string(), number);
        taken_.insert(name);
        return name;
    }

    // The source path and the asset name it was given; an entry here has its match in assets_.
    std::map<Path, std::string> named_;
    // Asset names in use, the numbered ones too, so that a file really called "logo 2.png" cannot
    // land on a name made up earlier.
    std::set<std::string> taken_;
    std::vector<Playbooks::Asset> assets_;
    std::vector<std::string> refused_;
};

}  // namespace

std::string listPlaybooks() {
    std::string out;
    for (const auto& book : Playbooks::library()) {
        const auto& playbook = book.playbook;
        if (!out.empty()) out += '\n';
        // A playbook that states no kind is listed as an overlay. A full line reads: id “Name”
        // (overlay): about; values: first, second.
        out += book.id() + " \u201C" + playbook.name + "\u201D (" + playbook.kind.value_or("overlay") + ")";
        if (playbook.about) out += ": " + *playbook.about;
        if (playbook.params && !playbook.params->empty()) {
            out += "; values: ";
            bool first = true;
            for (const auto& [name, param] : *playbook.params) {  // a sorted map
                if (!first) out += ", ";
                out += name;
                first = false;
            }
        }
    }
    return out;
}

std::string readPlaybook(const json::Value& arguments) {
    const auto id = trimmedText(arguments, "playbook");
    const auto book = Playbooks::find(id);
    if (!book) throw Problem("There is no playbook " + id + "; list_playbooks names them.");
    // Kept in a local because the view made of it below does not own the bytes.
    const Bytes text = Playbooks::encoded(book->playbook);
    return repairUtf8(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

std::string listSounds(const json::Value& arguments) {
    const auto search = trimmedText(arguments, "search");
    std::vector<std::string> lines;
    for (const auto& [folder, file] : Library::audioFiles(Library::sounds())) {
        std::string line = folder.empty() ? file.filename().string() : folder + "/" + file.filename().string();
        // The search looks at folder and name as one text, so "drums" finds all the files of a
        // folder "Drums", and "drums/kick" finds one within it.
        if (search.empty() || Unicode::containsIgnoringCase(line, search)) lines.push_back(std::move(line));
    }
    if (lines.empty()) {
        return search.empty() ? "The sound library is empty."
                              : "No sound's folder or name holds \u201C" + search + "\u201D.";
    }
    std::string out;
    for (std::size_t i = 0; i < std::min(lines.size(), mostSounds); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    // With 340 matches the reply holds 300 names and then "…and 40 more".
    if (lines.size() > mostSounds)
        out += "\n\u2026and " + std::to_string(lines.size() - mostSounds) + " more; search to narrow it.";
    return out;
}

std::string writePlaybook(const json::Value& arguments) {
    const auto given = arguments.find("playbook");
    if (given == arguments.end()) throw Problem("Send the playbook's JSON.");
    std::string text;
    try {
        // Text is taken as it stands, and any other value is written out as JSON; one that cannot
        // be encoded gets the same answer as a missing playbook.
        text = given->is_string() ? given->get<std::string>() : json::dump(*given, json::Style::compact);
    } catch (const json::EncodeError&) {
        throw Problem("Send the playbook's JSON.");
    }
    AssetGatherer gatherer;
    try {
        auto playbook = json::parse(text);
        if (playbook.is_object()) gatherer.gather(playbook);
        // Encoded again only when a layer was changed; otherwise the text goes to the checker just
        // as it was sent.
        if (!gatherer.assets().empty()) text = json::dump(playbook, json::Style::compact);
    } catch (const json::DecodeError&) {
        // Not JSON: the checker says so.
    }
    // Refusals are reported together and before the text is checked, so the checker's own faults
    // show only once the files are in order.
    if (!gatherer.refused().empty()) {
        std::string lines;
        for (const auto& line : gatherer.refused()) lines += (lines.empty() ? "" : "\n") + line;
        throw Problem(lines);
    }
    const Bytes bytes(text.begin(), text.end());
    // Checked, then read: every fault of the text is listed before anything is saved.
    const auto saved = Playbooks::write(Playbook::decode(bytes), gatherer.assets(), "Claude");
    // Reached only when the save did not throw, and on the thread that ran the save, which for a
    // call through MCPHost is a worker.
    LibraryNews::shared().tell();
    return "Saved \u201C" + saved.playbook.name + "\u201D to the library as " + saved.id() + ", version " +
           std::to_string(saved.version()) + ".";
}

}  // namespace tarvi::MCPLibraryTools
