/*
 * Converts between a list of paths and the JSON text of an array of strings held under one
 * preference key.
 */
#include "app/Editor/StoredPaths.h"

#include <nlohmann/json.hpp>

#include "app/Editor/Preferences.h"

namespace tarvi::StoredPaths {

std::vector<Path> read(const Preferences& preferences, std::string_view key) {
    std::vector<Path> paths;
    const auto text = preferences.jsonText(key);
    if (!text) return paths;
    // With exceptions off, broken text parses to a discarded value, which is no array and so ends
    // in the empty list below.
    const auto list = nlohmann::json::parse(*text, nullptr, false);
    if (!list.is_array()) return paths;
    for (const auto& each : list)
        if (each.is_string()) paths.emplace_back(each.get<std::string>());
    return paths;
}

void write(Preferences& preferences, std::string_view key, const std::vector<Path>& paths) {
    // Starts as an array rather than null, so that an empty list is stored as [].
    nlohmann::json list = nlohmann::json::array();
    for (const Path& each : paths) list.push_back(each.string());
    preferences.setJsonText(key, list.dump());
}

}  // namespace tarvi::StoredPaths
