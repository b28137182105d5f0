// Physical memory size on Windows.
#ifdef _WIN32
#include "platform/memory_budget.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace kalvo {

std::uint64_t physical_memory_bytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return status.ullTotalPhys;
}

}  // namespace kalvo
#endif
