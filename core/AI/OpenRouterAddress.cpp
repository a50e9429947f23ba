/*
 * Picks the service's base address from the environment, the stored defaults or the built-in
 * constant, and strips every trailing slash so that callers can append paths starting with one.
 */
#include "core/AI/OpenRouterAddress.h"

#include <cstdlib>

namespace tarvi {

std::string openRouterAddress(const Defaults& defaults) {
    std::string address;
    if (const char* overridden = std::getenv("TARVI_OPENROUTER_URL"); overridden != nullptr && *overridden != '\0') {
        address = overridden;
    } else if (auto stored = defaults.string("openRouterAddress"); stored && !stored->empty()) {
        address = *stored;
    } else {
        address = standardOpenRouterAddress;
    }
    while (address.ends_with('/')) address.pop_back();
    return address;
}

}  // namespace tarvi
