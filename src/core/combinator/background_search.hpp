// A search of the shown results on a worker thread, so the window keeps
// drawing while ten million entries are searched. The caller keeps the
// list unchanged while the search is busy, polls between frames and takes
// the matches on its own thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "core/combinator/result_search.hpp"
#include "core/worker_slot.hpp"

namespace kalvo {

class BackgroundSearch {
public:
    enum class State : std::uint8_t { Idle, Running, Finished };

    BackgroundSearch() = default;
    ~BackgroundSearch();  // stops a search still working and waits for it
    BackgroundSearch(const BackgroundSearch&) = delete;
    BackgroundSearch& operator=(const BackgroundSearch&) = delete;

    // Starts searching `results` for `needle`; a search still working is
    // stopped first, its outcome dropped.
    void start(const ResultList& results, std::string needle);
    // Stops a search still working and forgets any outcome.
    void stop();
    // Waits up to `wait` for a running search, then gives the state.
    State wait_for(std::chrono::steady_clock::duration wait);
    bool busy() const { return slot_.phase() == WorkerSlot::Phase::Running; }
    // Entries searched so far, and of how many.
    std::uint64_t searched() const { return searched_.load(std::memory_order_relaxed); }
    std::uint64_t total() const { return total_; }
    const std::string& needle() const { return needle_; }
    // The finished search's matches; the state returns to Idle.
    MatchSet take();

private:
    State state_of(WorkerSlot::Phase phase) const;

    WorkerSlot slot_;
    bool complete_ = false;  // the ended search went through the whole list
    std::string needle_;
    std::uint64_t total_ = 0;
    MatchSet matches_;
    std::atomic<std::uint64_t> searched_{0};
    std::atomic<bool> cancel_{false};
};

}  // namespace kalvo
