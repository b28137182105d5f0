// Physical memory size on Linux and other POSIX systems.
#ifndef _WIN32
#include "platform/memory_budget.hpp"

#include <unistd.h>

namespace kalvo {

std::uint64_t physical_memory_bytes() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0) return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

}  // namespace kalvo
#endif
