/*
 * Keeps the settings in memory as one JSON object, read from the store at construction, and
 * answers reads from there. Setters turn their value into JSON text and pass through change(),
 * which updates memory at once, queues the change and wakes the writer. The writer later merges
 * the queued changes into the store. The lock guards the queue alone, not the object in memory.
 */
#include "app/Editor/Preferences.h"

#include <cmath>

#include "platform/json/Json.h"

namespace tarvi {

// The settings as one JSON object.
struct Preferences::Memory {
    json::Value all = json::Value::object();

    // The pointer leads into `all`, so it must not be used after that key is changed or erased.
    const json::Value* find(std::string_view key) const {
        const auto found = all.find(key);
        return found == all.end() ? nullptr : &*found;
    }
};

Preferences::Preferences(Defaults& store, QObject* parent)
    : QObject(parent), store_(store), memory_(std::make_unique<Memory>()), writer_([this] { writePending(); }) {
    memory_->all = json::parse(store_.allJsonText());
}

Preferences::~Preferences() = default;

Preferences& Preferences::shared() {
    static Preferences preferences(Defaults::shared());
    return preferences;
}

std::optional<bool> Preferences::boolean(std::string_view key) const {
    const auto* value = memory_->find(key);
    // A value of another type reads as absent, here and in the getters below, so callers fall back
    // as for a missing key.
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<double> Preferences::number(std::string_view key) const {
    const auto* value = memory_->find(key);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

std::optional<std::string> Preferences::string(std::string_view key) const {
    const auto* value = memory_->find(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::map<std::string, std::string>> Preferences::stringMap(std::string_view key) const {
    const auto* value = memory_->find(key);
    if (!value || !value->is_object()) return std::nullopt;
    std::map<std::string, std::string> out;
    for (const auto& [name, each] : value->items()) {
        // One entry that is not a string makes the whole map absent: {"a": "x", "b": 1} gives
        // nothing rather than half a map.
        if (!each.is_string()) return std::nullopt;
        out.emplace(name, each.get<std::string>());
    }
    return out;
}

std::optional<std::string> Preferences::jsonText(std::string_view key) const {
    const auto* value = memory_->find(key);
    if (!value) return std::nullopt;
    return json::dump(*value, json::Style::compact);
}

void Preferences::set(std::string_view key, bool value) { change(key, json::dump(json::Value(value), json::Style::compact)); }

void Preferences::set(std::string_view key, double value) {
    // JSON has no form for infinity or NaN; the value set before stays.
    if (!std::isfinite(value)) return;
    change(key, json::dump(json::number(value), json::Style::compact));
}

void Preferences::set(std::string_view key, std::string_view value) {
    change(key, json::dump(json::Value(std::string(value)), json::Style::compact));
}

void Preferences::setStringMap(std::string_view key, const std::map<std::string, std::string>& value) {
    change(key, json::dump(json::stringMap(value), json::Style::compact));
}

void Preferences::setJsonText(std::string_view key, std::string_view text) {
    change(key, json::dump(json::parse(text), json::Style::compact));
}

void Preferences::remove(std::string_view key) { change(key, std::nullopt); }

// No text means removal. Setting an equal value, or removing a missing key, still queues a write
// but emits no signal.
void Preferences::change(std::string_view key, std::optional<std::string> text) {
    const std::string name(key);
    const auto* old = memory_->find(key);
    bool differs = false;
    if (text) {
        auto value = json::parse(*text);
        // Compared before the assignment below, which overwrites what `old` points to.
        differs = !old || *old != value;
        memory_->all[name] = std::move(value);
    } else if (old) {
        differs = true;
        memory_->all.erase(name);
    }
    {
        std::lock_guard lock(pendingLock_);
        // The latest change to a key replaces one still waiting: 1 and then 2 set before the
        // writer runs are written as 2. A removal stays in the queue as an empty optional, so that
        // the store hears of it.
        pending_.insert_or_assign(name, std::move(text));
    }
    writer_.wake();
    // Emitted after memory is updated and the lock released, so a slot called directly reads the
    // new value and may set another.
    if (differs) emit changed(QString::fromStdString(name));
}

void Preferences::flush() { writer_.flush(); }

void Preferences::writePending() {
    std::map<std::string, std::optional<std::string>> changes;
    {
        std::lock_guard lock(pendingLock_);
        // Swapping the queue out keeps the lock short: setters need not wait for the disk, and
        // what they add meanwhile goes into the next write.
        changes.swap(pending_);
    }
    if (changes.empty()) return;
    try {
        store_.merge(changes);
    } catch (const std::exception&) {
        // A settings file that cannot be written loses these changes on disk only; the
        // application goes on using them from memory.
    }
}

}  // namespace tarvi
