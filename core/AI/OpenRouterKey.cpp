/*
 * Reads the key afresh at each call, giving an unset variable as empty text.
 */
#include "core/AI/OpenRouterKey.h"

#include <cstdlib>

namespace tarvi {

std::string openRouterKey() {
    const char* key = std::getenv("OPENROUTER_API_KEY");
    return key != nullptr ? key : "";
}

}  // namespace tarvi
