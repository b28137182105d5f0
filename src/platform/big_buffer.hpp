// Memory for the result list's big buffers (the text arena, the entry
// records, the duplicate table, the sort scratch), whose first touches
// cost as much as the run itself when each one faults in a 4 KiB page.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace kalvo {

// At least `bytes` of uninitialised memory for buffers of several
// megabytes, freed with std::free; nullptr when there is none. Linux backs
// it with 2 MiB pages where it can (one fault per 2 MiB). Windows gives
// large pages only to accounts holding a privilege ordinary users lack, so
// there the pages are faulted in by a few threads at once: before the call
// returns when `fault_in_now`, else by a PageToucher the caller starts.
void* allocate_big_buffer(std::size_t bytes, bool fault_in_now = true);

// Faults in the pages of a fresh big buffer on helper threads while its
// one writer fills it from the front, so the faults overlap the writing
// instead of preceding it (Windows; elsewhere it does nothing). The writer
// calls ensure(end) before writing below `end`: it returns once those pages
// are faulted in, touching them itself if no helper has got there yet.
// Helpers write zeros only to pages nobody has been allowed to write yet.
class PageToucher {
public:
    PageToucher() = default;  // nothing to touch
    PageToucher(char* data, std::size_t bytes);
    ~PageToucher();  // stops and joins the helpers
    PageToucher(const PageToucher&) = delete;
    PageToucher& operator=(const PageToucher&) = delete;

    void ensure(std::size_t end) {
        if (end > ready_) wait_for(end);
    }

private:
    void wait_for(std::size_t end);
    void touch_chunk(std::size_t chunk);
    void helper();

    char* data_ = nullptr;
    std::size_t bytes_ = 0;
    std::size_t ready_ = SIZE_MAX;  // bytes [0, ready_) may be written
    std::size_t chunks_ = 0;
    std::size_t ready_chunks_ = 0;
    std::atomic<std::size_t> next_chunk_{0};
    std::unique_ptr<std::atomic<bool>[]> done_;
    std::vector<std::thread> helpers_;
};

}  // namespace kalvo
