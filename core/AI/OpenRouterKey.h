#pragma once

#include <string>

namespace tarvi {

// The user's OpenRouter key, or the empty text when there is none: the environment variable
// OPENROUTER_API_KEY (present but empty counts as no key). The key is a secret: it goes only
// into the Authorization header of OpenRouter requests, never into a log, a message or a file.
std::string openRouterKey();

}  // namespace tarvi
