#include "platform/system/Processors.h"

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace tarvi::Processors {

namespace {

std::optional<double> numberOf(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

int affinityCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

std::string textOf(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The quota of the process's own control group, or failing that the root's (inside a container
// the root is the container's group).
std::optional<int> quotaCount() {
    // A cgroup v2 line reads "0::/path".
    std::istringstream groups(textOf("/proc/self/cgroup"));
    for (std::string line; std::getline(groups, line);)
        if (line.starts_with("0::") && line.find("..") == std::string::npos)
            if (auto count = ofQuota(textOf("/sys/fs/cgroup" + line.substr(3) + "/cpu.max"))) return count;
    return ofQuota(textOf("/sys/fs/cgroup/cpu.max"));
}

}  // namespace

std::optional<int> ofQuota(std::string_view cpuMax) {
    while (!cpuMax.empty() && std::isspace(static_cast<unsigned char>(cpuMax.back()))) cpuMax.remove_suffix(1);
    const auto space = cpuMax.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto quota = numberOf(cpuMax.substr(0, space));
    const auto period = numberOf(cpuMax.substr(space + 1));
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
    const double count = std::ceil(*quota / *period);
    // A quota beyond any machine's processors limits nothing.
    if (!(count < 1e6)) return std::nullopt;
    return std::max(1, static_cast<int>(count));
}

int usable() {
    // Read once: neither the mask nor the quota of a running editor is expected to change.
    static const int count = [] {
        const int allowed = affinityCount();
        const std::optional<int> quota = quotaCount();
        return quota ? std::min(allowed, *quota) : allowed;
    }();
    return count;
}

}  // namespace tarvi::Processors
