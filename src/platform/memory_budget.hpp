// How much memory a combination run may take before it is refused. The run
// builds its whole result list in one frame; a list that cannot fit would
// end the process, so the run row asks here first and refuses instead.
#pragma once

#include <cstdint>

namespace kalvo {

// Installed physical memory in bytes; 0 when the system does not say.
std::uint64_t physical_memory_bytes();

// Share of physical memory a run may use: 60 %. A physical size of 0
// (unknown) gives no limit (UINT64_MAX).
std::uint64_t run_memory_budget(std::uint64_t physical_bytes);

// The budget of this machine.
inline std::uint64_t run_memory_budget() { return run_memory_budget(physical_memory_bytes()); }

// The decision itself, kept pure so it can be tested with any budget.
inline bool run_fits_budget(std::uint64_t estimated_bytes, std::uint64_t budget_bytes) {
    return estimated_bytes <= budget_bytes;
}

}  // namespace kalvo
