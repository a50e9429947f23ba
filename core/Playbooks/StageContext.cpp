#include "core/Playbooks/StageContext.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/Playbooks/Characters.h"

namespace tarvi::Stage {
namespace {

// "$" followed only by letters, number characters and "_", judged per character, so that the
// marks on a letter stay in the name and a "’", "…", "€" or emoji after it ends it.
bool isWholeParameter(std::string_view text) {
    return text.size() > 1 && text[0] == '$' &&
           std::ranges::all_of(playbook::characters(text.substr(1)),
                               [](const playbook::Character& c) { return c.isNameCharacter(); });
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string Context::cacheName() const { return placed.overlay.id.text() + "#" + std::to_string(index); }

std::optional<std::string> value(const std::optional<std::string>& text, const PlacedOverlay& placed) {
    if (!text) return std::nullopt;
    if (text->find('$') == std::string::npos) return text;
    if (isWholeParameter(*text)) {
        const auto found = placed.values.find(text->substr(1));
        if (found == placed.values.end()) return std::nullopt;
        return found->second;
    }
    std::vector<std::pair<std::string, std::string>> pairs(placed.values.begin(), placed.values.end());
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::string result = *text;
    for (const auto& [key, replacement] : pairs) replaceAll(result, "$" + key, replacement);
    return result;
}

double playhead(const Context& context, double length) {
    // A frame drawn just before the layer comes on is at its start, not a loop's end.
    const double t = std::max(context.held, 0.0) * context.layer.speed.value_or(1);
    if (!(length > 0.05) || !std::isfinite(t)) return 0;
    if (context.layer.bounce.value_or(false)) {
        const double m = std::fmod(t, 2 * length);
        const double inRange = m < 0 ? m + 2 * length : m;
        return inRange < length ? inRange : 2 * length - inRange;
    }
    if (context.layer.loop.value_or(false)) {
        const double m = std::fmod(t, length);
        return m < 0 ? m + length : m;
    }
    return std::min(t, length - 0.04);
}

}  // namespace tarvi::Stage
