#pragma once

#include <optional>
#include <string>

namespace tarvi::Ease {

// Eases a linear progress by a curve's name, compared exactly: "linear" gives t, "snap"
// 1 − (1 − t)³ (fast, then settling), no name or any other the smooth t²(3 − 2t). t is not
// clamped; callers clamp it to 0…1 first.
double named(const std::optional<std::string>& name, double t);

}  // namespace tarvi::Ease
