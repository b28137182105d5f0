// Big buffers on Windows: committed memory whose pages are faulted in by a
// few threads. Each fresh 4 KiB page costs a fault and zeroing on first
// touch; for W2 (13 M combinations, 550 MB of arena and records) that was
// 245 ms of a 660 ms run under Wine, all on the run's thread.
#ifdef _WIN32
#include "platform/big_buffer.hpp"

#include <algorithm>
#include <cstdlib>

namespace kalvo {
namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kChunk = std::size_t{1} << 20;
constexpr std::size_t kMostThreads = 4;
// Below this a single thread is as fast as starting others.
constexpr std::size_t kPerThreadMinimum = std::size_t{16} << 20;

void touch_pages(char* first, char* last) {
    for (volatile char* p = first; p < last; p += kPage) *p = 0;
}

std::size_t helper_count(std::size_t bytes) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(bytes / kPerThreadMinimum, 1, std::min(kMostThreads, cores));
}

}  // namespace

void* allocate_big_buffer(std::size_t bytes, bool fault_in_now) {
    auto* p = static_cast<char*>(std::malloc(bytes));
    if (p == nullptr || !fault_in_now) return p;
    const std::size_t threads = helper_count(bytes);
    const std::size_t share = (bytes / threads + kPage - 1) / kPage * kPage;
    std::vector<std::thread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t)
            helpers.emplace_back(touch_pages, p + t * share, p + std::min(bytes, (t + 1) * share));
    } catch (...) {
        // No thread to be had: those pages are faulted in on first use.
    }
    touch_pages(p, p + std::min(bytes, share));
    for (auto& h : helpers) h.join();
    return p;
}

PageToucher::PageToucher(char* data, std::size_t bytes)
    : data_(data), bytes_(bytes), ready_(0), chunks_((bytes + kChunk - 1) / kChunk),
      done_(new std::atomic<bool>[chunks_]) {
    for (std::size_t c = 0; c < chunks_; ++c) done_[c].store(false, std::memory_order_relaxed);
    // The writer faults in what it reaches first itself; the helpers run ahead.
    try {
        for (std::size_t t = 0; t < helper_count(bytes); ++t) helpers_.emplace_back(&PageToucher::helper, this);
    } catch (...) {
        // Without helpers the writer touches every chunk itself.
    }
}

PageToucher::~PageToucher() {
    // Helpers stop at their next chunk; the rest of the buffer is faulted
    // in only if something ever writes there.
    next_chunk_.store(chunks_, std::memory_order_relaxed);
    for (auto& h : helpers_) h.join();
}

void PageToucher::touch_chunk(std::size_t chunk) {
    touch_pages(data_ + chunk * kChunk, data_ + std::min(bytes_, (chunk + 1) * kChunk));
    done_[chunk].store(true, std::memory_order_release);
}

void PageToucher::helper() {
    for (;;) {
        const std::size_t chunk = next_chunk_.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= chunks_) return;
        touch_chunk(chunk);
    }
}

void PageToucher::wait_for(std::size_t end) {
    end = std::min(end, bytes_);
    while (ready_chunks_ * kChunk < end) {
        const std::size_t c = ready_chunks_;
        if (!done_[c].load(std::memory_order_acquire)) {
            // Not claimed yet: the writer takes the next chunks itself until
            // it has this one; claimed by a helper: that takes a moment.
            if (next_chunk_.load(std::memory_order_relaxed) <= c) {
                const std::size_t mine = next_chunk_.fetch_add(1, std::memory_order_relaxed);
                if (mine < chunks_) touch_chunk(mine);
                continue;
            }
            while (!done_[c].load(std::memory_order_acquire)) std::this_thread::yield();
        }
        ++ready_chunks_;
    }
    ready_ = std::min(bytes_, ready_chunks_ * kChunk);
    if (ready_chunks_ == chunks_) ready_ = SIZE_MAX;
}

}  // namespace kalvo
#endif
