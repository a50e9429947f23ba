#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Format/CaptionStyle.h"

// The rules by which the caption style commands change a target style and the saved styles.
namespace tarvi::CaptionStyleEdits {

// The id of a style saved under a name: the name lower-cased, each space made "-" ("My Style"
// gives "my-style").
std::string idFor(const std::string& name);

// A bare reference to a preset: a style whose only field is `base`.
CaptionStyle reference(const std::string& id);

// Changes a target style (the empty style when unset). The result is stored also when it is
// empty, unless `unsetWhenEmpty`.
void change(std::optional<CaptionStyle>& target, const std::function<void(CaptionStyle&)>& edit, bool unsetWhenEmpty);

// What a picked style leaves on its target: nothing for no style; a reference to a built-in
// preset it equals; otherwise a reference to its id (nothing when it has none), the style being
// added to the project's saved styles when none of them has its id.
std::optional<CaptionStyle> pick(const std::optional<CaptionStyle>& chosen, std::vector<CaptionStyle>& saved);

// Puts a style last in a list of saved styles, in place of those with its id.
void replace(std::vector<CaptionStyle>& styles, const CaptionStyle& style);

}  // namespace tarvi::CaptionStyleEdits
