/*
 * Builds cuts that show a playbook instead of footage, and adds up the playing time of cut lists.
 */
#include "core/Format/Cut.h"

#include <algorithm>
#include <cmath>

namespace tarvi {

Cut Cut::generated(std::string playbook, std::int64_t version, std::optional<std::map<std::string, std::string>> values,
                   double length) {
    constexpr double shortest = 0.1;
    // NaN is tested first because std::max(NaN, 0.1) would return NaN. A length of 0.05 ends at
    // 0.1, 3 at 3.
    return Cut{
        .id = Uuid::random(),
        .source = Uuid::random(),
        .start = 0,
        .end = std::isnan(length) ? shortest : std::max(length, shortest),
        .generator = Generator{.playbook = std::move(playbook), .version = version, .values = std::move(values)},
    };
}

double lengthOf(const std::vector<Cut>& cuts) {
    double total = 0;
    for (const auto& cut : cuts) total += cut.length();
    return total;
}

}  // namespace tarvi
