#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/Files.h"

namespace tarvi {

// The user defaults: one JSON object of typed settings in a file shared by the command line and
// the editor. Values keep their JSON type: a Boolean stays a Boolean. Every read looks at the
// file as it is now, so a change made by another process is seen; every write replaces the file
// atomically. Thread-safe: one mutex guards each read-modify-write.
class Defaults {
public:
    explicit Defaults(Path file);

    // $XDG_CONFIG_HOME/tarvi/defaults.json, else ~/.config/tarvi/defaults.json.
    static Path standardFile();
    // The process's store at standardFile(), made on first use.
    static Defaults& shared();

    const Path& file() const { return file_; }

    // Each getter gives nothing when the key is missing or holds another type.
    std::optional<std::string> string(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    // The value under key as compact JSON text, of any type.
    std::optional<std::string> jsonText(std::string_view key) const;

    void set(std::string_view key, std::string_view value);
    void set(std::string_view key, const char* value) { set(key, std::string_view(value)); }
    void set(std::string_view key, bool value);
    void set(std::string_view key, double value);
    void set(std::string_view key, std::int64_t value);
    // Stores parsed JSON text under key; throws json::DecodeError when it is not JSON.
    void setJsonText(std::string_view key, std::string_view json);
    void remove(std::string_view key);

    // Every setting as the compact text of one JSON object ("{}" when there are none).
    std::string allJsonText() const;
    // In one read-modify-write of the file as it is now: sets each key to its JSON text, or
    // removes it when the text is absent; other keys stay as the file has them. Throws
    // json::DecodeError, before touching the file, when a text is not JSON.
    void merge(const std::map<std::string, std::optional<std::string>>& changes);

private:
    Path file_;
    mutable std::mutex mutex_;
};

}  // namespace tarvi
