/*
 * Turns a comma-separated list of family names into a font. listed cuts and trims the names; font
 * keeps the installed ones in order and ends with the rounded family, so the result has at least
 * one family.
 */
#include "core/Render/Fonts.h"

#include <algorithm>
#include <string>

#include "platform/type/FontLookup.h"

namespace tarvi::Fonts {

std::vector<std::string> listed(std::string_view families) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at <= families.size()) {
        // The last piece has no comma after it, so its end is the text's end; at then passes the
        // size and the loop stops. An empty text yields one empty piece, which is dropped.
        const std::size_t comma = std::min(families.find(',', at), families.size());
        std::string_view name = families.substr(at, comma - at);
        const std::size_t first = name.find_first_not_of(" \t");
        name = first == std::string_view::npos ? std::string_view() : name.substr(first, name.find_last_not_of(" \t") + 1 - first);
        if (!name.empty()) names.emplace_back(name);
        at = comma + 1;
    }
    return names;
}

type::Font font(std::string_view families, double weight, double size) {
    type::Font result;
    result.weight = weight;
    result.size = size;
    for (std::string& name : listed(families))
        if (type::FontLookup::isInstalled(name)) result.families.push_back(std::move(name));
    result.families.emplace_back(roundedFamily);
    return result;
}

}  // namespace tarvi::Fonts
