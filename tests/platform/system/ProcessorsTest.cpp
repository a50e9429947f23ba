/*
 * Checks the number of usable processors, as derived from a quota text and as bounded by the
 * affinity mask.
 */
#include "platform/system/Processors.h"

#include <gtest/gtest.h>

#include <sched.h>

namespace tarvi {
namespace {

TEST(Processors, AQuotaGrantsItsShareOfProcessorsRoundedUp) {
    // The quota is divided by the period and rounded up: 150000 / 100000 is 1.5 and gives 2, and
    // 1000 / 100000 still gives 1. A zero or negative part gives no value.
    const struct {
        const char* cpuMax;
        std::optional<int> processors;
    } cases[] = {
        {"max 100000\n", std::nullopt},  // no limit
        {"200000 100000\n", 2},
        {"150000 100000", 2},
        {"50000 100000\n", 1},
        {"1000 100000\n", 1},
        {"", std::nullopt},
        {"garbage", std::nullopt},
        {"0 100000", std::nullopt},
        {"100000 0", std::nullopt},
        {"-5 100000", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Processors::ofQuota(c.cpuMax), c.processors) << c.cpuMax;
}

TEST(Processors, NoMoreThanTheAffinityMaskAllows) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    EXPECT_GE(Processors::usable(), 1);
    // An upper bound, not an equality, so a lower count is accepted too.
    EXPECT_LE(Processors::usable(), CPU_COUNT(&set));
}

}  // namespace
}  // namespace tarvi
