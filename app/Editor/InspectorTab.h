/*
 * Lists the inspector's tabs and gives each a fixed text through RawValues, so that a tab can be
 * written as a word and not as its position in the enum.
 */
#pragma once

#include "core/Format/RawValue.h"

namespace tarvi {

// The tab the inspector shows.
enum class InspectorTab { inspector, transcript, captions, ask, mcp };

template <>
struct RawValues<InspectorTab> {
    // A tab added to the enum needs a pair here too.
    static constexpr std::array table{std::pair{InspectorTab::inspector, std::string_view("inspector")},
                                      std::pair{InspectorTab::transcript, std::string_view("transcript")},
                                      std::pair{InspectorTab::captions, std::string_view("captions")},
                                      std::pair{InspectorTab::ask, std::string_view("ask")},
                                      std::pair{InspectorTab::mcp, std::string_view("mcp")}};
};

}  // namespace tarvi
