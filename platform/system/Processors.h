#pragma once

#include <optional>
#include <string_view>

namespace tarvi::Processors {

// The processors this process may run on: those its affinity mask allows, fewer where a CPU
// quota of its control group allows less time than that (a quota of one and a half processors
// counts as two). At least 1. Every choice of a number of working threads starts from it: the
// machine's processor count overstates it under `taskset`, in containers and in CI, and more
// busy threads than processors only queue and hold memory.
int usable();

// The processors a cgroup v2 `cpu.max` text ("quota period", or "max period" for none) grants,
// rounded up; nothing when it sets no limit or cannot be read.
std::optional<int> ofQuota(std::string_view cpuMax);

}  // namespace tarvi::Processors
