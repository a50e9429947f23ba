#pragma once

#include <string>

#include "platform/system/Defaults.h"

namespace tarvi {

// Where every OpenRouter request goes, without a trailing "/": the environment variable
// TARVI_OPENROUTER_URL when set and not empty (so tests and scripts can point the program at a
// server of their own), else the user default "openRouterAddress" when not empty, else the
// service itself. Looked up again at every call.
std::string openRouterAddress(const Defaults& defaults = Defaults::shared());

inline constexpr const char* standardOpenRouterAddress = "https://openrouter.ai";

}  // namespace tarvi
