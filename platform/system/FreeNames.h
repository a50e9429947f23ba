#pragma once

#include <functional>
#include <optional>

namespace tarvi::FreeNames {

// How many numbered names a search for a free one tries ("clip.wav", "clip 2.wav", …): far more
// than any folder holds in use, and a bound where every number names one and the same thing (a
// name the file system cuts short at a NUL names its folder, however it is numbered).
inline constexpr int most = 10'000;

// The first number from 1 to `most` that `isFree` accepts; nothing when none does.
std::optional<int> first(const std::function<bool(int)>& isFree);

}  // namespace tarvi::FreeNames
