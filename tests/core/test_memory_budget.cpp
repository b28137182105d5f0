// The run budget: 60 % of physical memory, no overflow, and the refusal
// boundary of the decision.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/memory_budget.hpp"

namespace kalvo {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

TEST(MemoryBudget, IsSixtyPercentOfPhysicalMemory) {
    struct Case { std::uint64_t physical, budget; };
    const Case cases[] = {
        {10, 6},
        {1000, 600},
        {16ull << 30, (16ull << 30) / 10 * 6 + (16ull << 30) % 10 * 6 / 10},
        {7, 4},                          // 4.2 rounds down
        {0, kMax},                       // unknown size: no limit
        {kMax, kMax / 10 * 6 + 3},       // no wrap-around near the top
    };
    for (const auto& c : cases) EXPECT_EQ(run_memory_budget(c.physical), c.budget) << c.physical;
}

TEST(MemoryBudget, ThisMachineReportsItsMemory) {
    EXPECT_GT(physical_memory_bytes(), 0u);
    EXPECT_LT(run_memory_budget(), physical_memory_bytes());
}

TEST(MemoryBudget, RefusesOnlyWhatExceedsTheBudget) {
    EXPECT_TRUE(run_fits_budget(0, 0));
    EXPECT_TRUE(run_fits_budget(100, 100));
    EXPECT_FALSE(run_fits_budget(101, 100));
    EXPECT_FALSE(run_fits_budget(kMax, kMax - 1));
}

}  // namespace
}  // namespace kalvo
