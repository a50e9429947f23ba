#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvi {

// The clients of the private sound server (tests/support/private-sound) that call themselves
// `application`, each as the names of its playback streams, sorted; none when the server could
// not be asked.
std::optional<std::vector<std::vector<std::string>>> soundServerClients(const std::string& application);

// Has the private sound server end the playback stream named `name` (`pacmd kill-sink-input`), as
// a desktop's mixer may, doing `meanwhile` as it waits; whether there was one, and it was ended.
bool killSoundServerStream(const std::string& name, const std::function<void()>& meanwhile = [] {});

}  // namespace tarvi
