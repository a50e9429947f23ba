#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvi {

// The clients of the private sound server (tests/support/private-sound) that call themselves
// `application`, each as the names of its playback streams, sorted; none when the server could
// not be asked.
std::optional<std::vector<std::vector<std::string>>> soundServerClients(const std::string& application);

}  // namespace tarvi
