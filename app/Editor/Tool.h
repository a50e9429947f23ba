/*
 * Names the editing tools and gives each its text through the RawValues table.
 */
#pragma once

#include "core/Format/RawValue.h"

namespace tarvi {

// The timeline's editing tool.
enum class Tool { select, trim, blade, hand };

// A tool added to the enum has no text until it also gets a pair here.
template <>
struct RawValues<Tool> {
    static constexpr std::array table{std::pair{Tool::select, std::string_view("select")},
                                      std::pair{Tool::trim, std::string_view("trim")},
                                      std::pair{Tool::blade, std::string_view("blade")},
                                      std::pair{Tool::hand, std::string_view("hand")}};
};

}  // namespace tarvi
