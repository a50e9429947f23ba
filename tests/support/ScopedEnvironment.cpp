/*
 * Changes one environment variable on construction and undoes that on destruction, with an empty
 * optional standing for unset.
 */
#include "support/ScopedEnvironment.h"

#include <stdlib.h>

namespace tarvi {

namespace {
void put(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}
}  // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    // Copied before put(), since setenv may invalidate the pointer that getenv returned.
    if (const char* old = ::getenv(name_.c_str())) previous_ = old;
    put(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() { put(name_, previous_); }

}  // namespace tarvi
