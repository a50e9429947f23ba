/*
 * Edits caption styles held as an optional target or in a saved list. A target can hold a bare
 * reference in place of a full style, which is why pick makes sure that a style which is not built
 * in is in the saved list before it refers to it.
 */
#include "app/Editor/CaptionStyleEdits.h"

#include <algorithm>

#include "platform/text/Unicode.h"

namespace tarvi::CaptionStyleEdits {

std::string idFor(const std::string& name) {
    std::string id = Unicode::lower(name);
    std::ranges::replace(id, ' ', '-');
    return id;
}

CaptionStyle reference(const std::string& id) { return CaptionStyle{.base = id}; }

void change(std::optional<CaptionStyle>& target, const std::function<void(CaptionStyle&)>& edit, bool unsetWhenEmpty) {
    CaptionStyle style = target.value_or(CaptionStyle{});
    edit(style);
    if (unsetWhenEmpty && style == CaptionStyle{})
        target.reset();
    else
        target = std::move(style);
}

std::optional<CaptionStyle> pick(const std::optional<CaptionStyle>& chosen, std::vector<CaptionStyle>& saved) {
    if (!chosen) return std::nullopt;
    // The whole style is compared, so a built-in one with a changed field does not match here.
    if (std::ranges::find(CaptionStyle::builtIn(), *chosen) != CaptionStyle::builtIn().end()) return reference(*chosen->id);
    // A saved style with the same id stays as it is, even when its fields differ from the chosen
    // one's.
    if (std::ranges::none_of(saved, [&](const CaptionStyle& style) { return style.id == chosen->id; }))
        saved.push_back(*chosen);
    if (!chosen->id) return std::nullopt;
    return reference(*chosen->id);
}

void replace(std::vector<CaptionStyle>& styles, const CaptionStyle& style) {
    std::erase_if(styles, [&](const CaptionStyle& each) { return each.id == style.id; });
    styles.push_back(style);
}

}  // namespace tarvi::CaptionStyleEdits
