// Copying or writing a result list on a worker thread, so the window keeps
// drawing while millions of entries are joined, handed to the clipboard or
// written to a file. The caller polls between frames and takes the outcome
// on its own thread; nothing here knows of the window.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include "core/export/result_text.hpp"
#include "core/worker_slot.hpp"

namespace kalvo {

class BackgroundExport {
public:
    // Does the work, counting the bytes produced so far into its argument.
    using Work = std::function<ExportOutcome(std::atomic<std::uint64_t>& done_bytes)>;
    enum class State : std::uint8_t {
        Idle,      // nothing started, or the last outcome was taken
        Running,
        Finished,  // outcome ready to take
    };
    struct Progress {
        std::uint64_t done_bytes = 0;
        std::uint64_t total_bytes = 0;
        double elapsed_seconds = 0.0;
    };

    BackgroundExport() = default;
    ~BackgroundExport();  // waits for work still running: a file is never left half-written
    BackgroundExport(const BackgroundExport&) = delete;
    BackgroundExport& operator=(const BackgroundExport&) = delete;

    // Starts `work`, expected to produce `total_bytes`. False, and nothing
    // started, unless the state is Idle.
    bool start(std::uint64_t total_bytes, Work work);
    // Waits up to `wait` for running work to end, then gives the state.
    State wait_for(std::chrono::steady_clock::duration wait);
    State state() const;
    bool busy() const { return state() != State::Idle; }
    Progress progress() const;
    // The outcome of finished work; the state returns to Idle. Cancelled
    // (an empty outcome) unless Finished.
    ExportOutcome take();

private:
    void work();

    WorkerSlot slot_;
    Work work_;
    ExportOutcome outcome_;
    std::uint64_t total_bytes_ = 0;
    std::atomic<std::uint64_t> done_bytes_{0};
    std::chrono::steady_clock::time_point started_;
};

}  // namespace kalvo
