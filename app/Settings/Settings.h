#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/AI/Ask.h"
#include "platform/system/Defaults.h"

// The hosted models and spoken languages the user chose, read from the user defaults at every
// call, so a change takes effect at the next run.
namespace tarvi::Settings {

struct Language {
    std::string_view code;
    std::string_view name;
};

// The spoken languages the program offers, in the order the pickers list them.
inline constexpr std::array<Language, 5> languages{{
    {"th", "Thai"},
    {"en", "English"},
    {"ja", "Japanese"},
    {"ko", "Korean"},
    {"zh", "Chinese"},
}};

// The model id that serves a request of that kind: "lightModel" for cheap, "judgementModel" for
// strong, trimmed of spaces; the standard model when the setting is absent or blank.
std::string model(Ask::Model kind, const Defaults& defaults = Defaults::shared());

// The hosted transcriber's model id: "transcriptionModel", else the standard one.
std::string transcriptionModel(const Defaults& defaults = Defaults::shared());

// The name of a language code (exact match), else the code itself.
std::string languageName(std::string_view code);

}  // namespace tarvi::Settings
