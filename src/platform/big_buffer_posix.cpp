// Big buffers on Linux and other POSIX systems: 2 MiB aligned and marked
// for transparent huge pages where the system has them, so no page toucher
// is needed.
#ifndef _WIN32
#include "platform/big_buffer.hpp"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kalvo {

void* allocate_big_buffer(std::size_t bytes, bool) {
#if defined(__linux__)
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (bytes > SIZE_MAX - kHugePage) return nullptr;
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
#if defined(MADV_HUGEPAGE)
    if (p != nullptr) madvise(p, rounded, MADV_HUGEPAGE);
#endif
    return p;
#else
    return std::malloc(bytes);
#endif
}

PageToucher::PageToucher(char*, std::size_t) {}
PageToucher::~PageToucher() = default;
void PageToucher::wait_for(std::size_t) {}

}  // namespace kalvo
#endif
