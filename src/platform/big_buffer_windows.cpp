// Big buffers on Windows: committed memory whose pages are faulted in by a
// few threads before the buffer is handed out. Each fresh 4 KiB page costs a
// fault and zeroing on first touch; for W2 (13 M combinations, about 700 MB
// of buffers) that was 245 ms of a 660 ms run under Wine on one thread.
#ifdef _WIN32
#include "platform/big_buffer.hpp"

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

namespace kalvo {
namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kMostThreads = 4;
// Below this a single thread is as fast as starting others.
constexpr std::size_t kPerThreadMinimum = std::size_t{16} << 20;

void touch_pages(char* first, char* last) {
    for (volatile char* p = first; p < last; p += kPage) *p = 0;
}

}  // namespace

void* allocate_big_buffer(std::size_t bytes) {
    auto* p = static_cast<char*>(std::malloc(bytes));
    if (p == nullptr) return nullptr;
    const std::size_t threads =
        std::clamp<std::size_t>(bytes / kPerThreadMinimum, 1, std::min<std::size_t>(kMostThreads, std::max(1u, std::thread::hardware_concurrency())));
    const std::size_t share = (bytes / threads + kPage - 1) / kPage * kPage;
    std::vector<std::thread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t)
            helpers.emplace_back(touch_pages, p + t * share, p + std::min(bytes, (t + 1) * share));
    } catch (...) {
        // No thread to be had: the pages are then faulted in on first use.
    }
    touch_pages(p, p + std::min(bytes, share));
    for (auto& h : helpers) h.join();
    return p;
}

}  // namespace kalvo
#endif
