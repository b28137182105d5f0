// The run budget derived from physical memory (platform-neutral part).
#include "platform/memory_budget.hpp"

#include <limits>

namespace kalvo {

std::uint64_t run_memory_budget(std::uint64_t physical_bytes) {
    if (physical_bytes == 0) return std::numeric_limits<std::uint64_t>::max();
    // Divide first: 60 % of a value near UINT64_MAX must not overflow.
    return physical_bytes / 10 * 6 + physical_bytes % 10 * 6 / 10;
}

}  // namespace kalvo
