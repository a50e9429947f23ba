/*
 * Lists the changes between two playbook texts, one line for each leaf that differs. diff parses
 * both texts and walk goes down the two trees side by side, a null pointer standing for a value
 * that one side lacks. The lines are added to one list as the walk meets them, objects by sorted
 * key and lists by index.
 */
#include <set>

#include "core/Playbooks/Characters.h"
#include "core/Playbooks/Playbooks.h"
#include "platform/json/Json.h"

namespace tarvi::Playbooks {

namespace {

// Counted in characters as playbook::characters splits them, not in bytes, so the cut never falls
// inside one.
constexpr std::size_t longestShownText = 40;

// A leaf's plain text: a text is itself, anything else its compact JSON.
std::string plain(const json::Value& value) {
    if (value.is_string()) return value.get<std::string>();
    return json::dump(value, json::Style::compact);
}

// How a value is shown in a change line: texts quoted and cut at 40 characters, lists and
// objects by their size.
std::string shortForm(const json::Value* value) {
    if (!value) return "nothing";
    if (value->is_string()) {
        const auto characters = playbook::characters(value->get_ref<const std::string&>());
        std::string shown;
        for (std::size_t i = 0; i < characters.size() && i < longestShownText; ++i) shown += characters[i].text;
        // Exactly 40 characters are shown whole; the ellipsis comes with the 41st.
        return "\u201C" + shown + (characters.size() > longestShownText ? "\u2026\u201D" : "\u201D");
    }
    if (value->is_structured()) return "(" + std::to_string(json::dump(*value, json::Style::compact).size()) + " bytes)";
    return plain(*value);
}

const json::Value* member(const json::Value& object, const std::string& key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Goes deeper only while both sides are objects or both are lists. A list that becomes a text is
// one line, with the list given by its size.
void walk(const json::Value* before, const json::Value* after, const std::string& path, std::vector<std::string>& lines) {
    if (before && after && before->is_object() && after->is_object()) {
        std::set<std::string> keys;
        for (const auto& item : before->items()) keys.insert(item.key());
        for (const auto& item : after->items()) keys.insert(item.key());
        // Done at every depth, so a change of version alone gives no lines.
        keys.erase("version");
        for (const auto& key : keys)
            walk(member(*before, key), member(*after, key), path.empty() ? key : path + "." + key, lines);
        return;
    }
    if (before && after && before->is_array() && after->is_array()) {
        // Elements are paired by index, not by likeness. Putting a layer in front of two others
        // shows as changes in [0] and [1] and an added [2].
        const std::size_t count = std::max(before->size(), after->size());
        for (std::size_t i = 0; i < count; ++i)
            walk(i < before->size() ? &(*before)[i] : nullptr, i < after->size() ? &(*after)[i] : nullptr,
                 path + "[" + std::to_string(i) + "]", lines);
        return;
    }
    if (!before && !after) return;
    // Texts are compared without their quotes, so a number 5 that becomes the text "5" is no
    // change.
    if (before && after && plain(*before) == plain(*after)) return;
    if (!before)
        lines.push_back(path + ": added " + shortForm(after));
    else if (!after)
        lines.push_back(path + ": removed");
    else
        lines.push_back(path + ": " + shortForm(before) + " \u2192 " + shortForm(after));
}

}  // namespace

std::vector<std::string> diff(const Bytes& before, const Bytes& after) {
    json::Value old;
    json::Value now;
    try {
        old = json::parse(before);
        now = json::parse(after);
    } catch (const UserError&) {
        // The same answer as for two equal texts; a caller cannot tell the two apart.
        return {};
    }
    // Only an object or a list at the top counts as a JSON document here.
    if (!old.is_structured() || !now.is_structured()) return {};
    std::vector<std::string> lines;
    walk(&old, &now, "", lines);
    return lines;
}

}  // namespace tarvi::Playbooks
