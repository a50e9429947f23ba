#include "app/Settings/Settings.h"

#include "core/Transcription/Scribe.h"
#include "platform/text/Unicode.h"

namespace tarvi::Settings {

namespace {

// The setting trimmed of spaces and tabs (line breaks stay), or the fallback when it is absent
// or blank.
std::string settingOr(const Defaults& defaults, std::string_view key, std::string_view fallback) {
    const auto stored = defaults.string(key);
    const std::string_view trimmed = stored ? Unicode::trimHorizontalSpace(*stored) : std::string_view();
    return std::string(trimmed.empty() ? fallback : trimmed);
}

}  // namespace

std::string model(Ask::Model kind, const Defaults& defaults) {
    return kind == Ask::Model::strong ? settingOr(defaults, "judgementModel", "anthropic/claude-sonnet-5.5")
                                      : settingOr(defaults, "lightModel", "anthropic/claude-haiku-5.5");
}

std::string transcriptionModel(const Defaults& defaults) {
    return settingOr(defaults, "transcriptionModel", Scribe::standardModel);
}

std::string languageName(std::string_view code) {
    for (const Language& language : languages)
        if (language.code == code) return std::string(language.name);
    return std::string(code);
}

}  // namespace tarvi::Settings
