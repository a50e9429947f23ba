/*
 * Merges the built-in, library and project styles into one list, built-in places first, using a
 * lookup by id to settle which style fills a place and which repeats are dropped.
 */
#include "app/Window/Inspector/StylePresets.h"

#include <algorithm>

namespace tarvi {
namespace {

// The first style with the id; two missing ids count as equal.
const CaptionStyle* withId(const std::vector<CaptionStyle>& styles, const std::optional<std::string>& id) {
    const auto found = std::ranges::find(styles, id, &CaptionStyle::id);
    return found == styles.end() ? nullptr : &*found;
}

}  // namespace

std::vector<CaptionStyle> galleryPresets(const std::vector<CaptionStyle>& library, const std::vector<CaptionStyle>& saved) {
    const std::vector<CaptionStyle>& builtIn = CaptionStyle::builtIn();
    std::vector<CaptionStyle> presets;
    for (const CaptionStyle& preset : builtIn) {
        // The project's saved style is asked first, so the library counts only where the project
        // has none of this id.
        const CaptionStyle* replacement = withId(saved, preset.id);
        if (!replacement) replacement = withId(library, preset.id);
        presets.push_back(replacement ? *replacement : preset);
    }
    std::vector<CaptionStyle> others;
    for (const auto* styles : {&library, &saved})
        for (const CaptionStyle& style : *styles) {
            // A style without an id is never taken for a built-in one, but of several such styles
            // only the first is kept, since missing ids compare equal.
            const bool isBuiltIn = style.id && withId(builtIn, style.id);
            if (!isBuiltIn && !withId(others, style.id)) others.push_back(style);
        }
    presets.insert(presets.end(), others.begin(), others.end());
    return presets;
}

}  // namespace tarvi
