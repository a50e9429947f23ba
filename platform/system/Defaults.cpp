/*
 * Keeps settings as members of one JSON object in a file, with no copy held in memory. Each read
 * loads the whole file, and a change loads it, alters the object and stores it whole. The object's
 * mutex is held throughout, so threads sharing it do not lose one another's changes. In the typed
 * readers, a value of another kind reads like a missing one.
 */
#include "platform/system/Defaults.h"

#include <cstdlib>

#include "platform/json/Json.h"

namespace tarvi {

namespace {

// A damaged file reads as the settings that can still be read, so one broken value takes only its
// own key's setting back to the built-in default; a missing or unreadable file reads as no
// settings at all. The next write keeps what was read.
json::Value load(const Path& file) {
    if (!Files::exists(file)) return json::Value::object();
    try {
        return json::readableMembers(Files::readText(file));
    } catch (const UserError&) {
        return json::Value::object();
    }
}

void store(const Path& file, const json::Value& value) {
    Files::makeFolders(file.parent_path());
    Files::writeAtomically(file, json::dump(value, json::Style::pretty));
}

// The pointer leads into `object`, so callers keep the loaded value in a variable for as long as
// they use the member.
const json::Value* member(const json::Value& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

}  // namespace

Defaults::Defaults(Path file) : file_(std::move(file)) {}

Path Defaults::standardFile() {
    // An empty XDG_CONFIG_HOME counts as not set. Without HOME as well, the path is relative to
    // the working folder.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return Path(config) / "tarvi" / "defaults.json";
    const char* home = std::getenv("HOME");
    return Path(home ? home : ".") / ".config" / "tarvi" / "defaults.json";
}

Defaults& Defaults::shared() {
    // The path is settled at the first call; later changes to the environment do not move it.
    static Defaults defaults(standardFile());
    return defaults;
}

std::optional<std::string> Defaults::string(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto all = load(file_);
    const auto* value = member(all, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<bool> Defaults::boolean(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto all = load(file_);
    const auto* value = member(all, key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<double> Defaults::number(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto all = load(file_);
    const auto* value = member(all, key);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

std::optional<std::int64_t> Defaults::integer(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto all = load(file_);
    const auto* value = member(all, key);
    // A number stored as a fraction gives nothing rather than a rounded value.
    if (!value || !value->is_number_integer()) return std::nullopt;
    return value->get<std::int64_t>();
}

std::optional<std::string> Defaults::jsonText(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto all = load(file_);
    const auto* value = member(all, key);
    // The kind is not checked, so arrays, objects and a stored null come back as text too.
    if (!value) return std::nullopt;
    return json::dump(*value, json::Style::compact);
}

namespace {
// Loads and stores under one lock: a change another thread made between the two would be
// overwritten.
template <class T>
void setValue(const Path& file, std::mutex& mutex, std::string_view key, T&& value) {
    std::lock_guard lock(mutex);
    auto all = load(file);
    all[std::string(key)] = std::forward<T>(value);
    store(file, all);
}
}  // namespace

void Defaults::set(std::string_view key, std::string_view value) { setValue(file_, mutex_, key, std::string(value)); }
void Defaults::set(std::string_view key, bool value) { setValue(file_, mutex_, key, value); }
void Defaults::set(std::string_view key, double value) { setValue(file_, mutex_, key, json::number(value)); }
void Defaults::set(std::string_view key, std::int64_t value) { setValue(file_, mutex_, key, value); }
void Defaults::setJsonText(std::string_view key, std::string_view text) {
    // The text is parsed before setValue() runs, so if parsing throws, the file has not been
    // touched.
    setValue(file_, mutex_, key, json::parse(text));
}

void Defaults::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto all = load(file_);
    // Removing a key that is not there writes nothing.
    if (all.erase(std::string(key)) > 0) store(file_, all);
}

std::string Defaults::allJsonText() const {
    std::lock_guard lock(mutex_);
    return json::dump(load(file_), json::Style::compact);
}

void Defaults::merge(const std::map<std::string, std::optional<std::string>>& changes) {
    // Every text is parsed before the file is loaded, so one that makes parsing throw leaves none
    // of the changes made.
    std::map<std::string, std::optional<json::Value>> parsed;
    for (const auto& [key, text] : changes)
        parsed.emplace(key, text ? std::optional(json::parse(*text)) : std::nullopt);
    std::lock_guard lock(mutex_);
    auto all = load(file_);
    for (auto& [key, value] : parsed) {
        // No text removes the key, whereas the text "null" stores a JSON null under it.
        if (value)
            all[key] = std::move(*value);
        else
            all.erase(key);
    }
    // Stored once for all changes together, and also when `changes` is empty.
    store(file_, all);
}

}  // namespace tarvi
