// A search of the shown results on a worker thread, so the window keeps
// drawing while ten million entries are searched. The caller keeps the
// list unchanged while the search is busy, polls between frames and takes
// the matches on its own thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "core/combinator/result_search.hpp"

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
    bool busy() const { return wait_for_nothing() == State::Running; }
    // Entries searched so far, and of how many.
    std::uint64_t searched() const { return searched_.load(std::memory_order_relaxed); }
    std::uint64_t total() const { return total_; }
    const std::string& needle() const { return needle_; }
    // The finished search's matches; the state returns to Idle.
    MatchSet take();

    // CPU the current worker has used so far, in ms (its last reading once
    // it has ended); -1 where the system has no per-thread clock.
    double worker_cpu_ms() const;

private:
    State wait_for_nothing() const;
    mutable std::mutex mutex_;
    std::condition_variable ended_;
    State state_ = State::Idle;
    std::string needle_;
    std::uint64_t total_ = 0;
    MatchSet matches_;
    std::atomic<std::uint64_t> searched_{0};
    std::atomic<bool> cancel_{false};
    std::thread worker_;
    mutable double worker_cpu_ms_ = 0.0;  // last reading of the worker's CPU clock
};

}  // namespace kalvo
