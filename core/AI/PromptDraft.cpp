/*
 * Keeps a text with readable names together with a list of the tags they stand for. put() adds to
 * both at once, while written() replaces names in a copy, so the text can be edited further
 * afterwards.
 */
#include "core/AI/PromptDraft.h"

#include <algorithm>

#include "platform/text/Breaks.h"

namespace tarvi {

void PromptDraft::put(const std::vector<Item>& items) {
    std::string names;
    for (const Item& item : items) {
        std::string shown = "“" + item.name + "”";
        const auto entry = [&](const std::string& name) {
            return std::find_if(named.begin(), named.end(), [&](const Named& each) { return each.shown == name; });
        };
        // With “Intro” recorded for C01, putting in “Intro” for C07 shows “Intro” (C07). The
        // lookup then runs again, because the longer name needs an entry of its own.
        if (const auto same = entry(shown); same != named.end() && same->tag != item.tag)
            shown += " (" + item.tag + ")";
        if (entry(shown) == named.end()) named.push_back({shown, item.tag});
        names += (names.empty() ? "" : ", ") + shown;
    }
    const bool separated = text.empty() || text.ends_with(' ') || text.ends_with('\n');
    text += (separated ? "" : " ") + names;
}

std::string PromptDraft::written() const {
    std::vector<std::pair<std::size_t, const Named*>> longestFirst;
    for (const Named& entry : named) longestFirst.emplace_back(Breaks::characterCount(entry.shown), &entry);
    // “Intro” also lies inside “Intro” (C07): replaced first, it would turn the longer name into
    // C01 (C07).
    std::stable_sort(longestFirst.begin(), longestFirst.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    std::string result = text;
    for (const auto& [length, entry] : longestFirst) {
        if (entry->shown.empty()) continue;
        // The search goes on behind the tag just put in, so a tag that holds the name is not
        // replaced again.
        for (std::size_t at = result.find(entry->shown); at != std::string::npos;
             at = result.find(entry->shown, at + entry->tag.size()))
            result.replace(at, entry->shown.size(), entry->tag);
    }
    return result;
}

}  // namespace tarvi
