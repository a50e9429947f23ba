#pragma once

#include <optional>
#include <string>

namespace tarvi {

// Sets (or, given nothing, removes) one environment variable for the length of a scope and puts
// the old state back afterwards. Tests only: the environment is shared by the whole process.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

private:
    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace tarvi
