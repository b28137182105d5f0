// A combination run on a worker thread, over its own copy of the workspace,
// so the window keeps drawing (and can cancel) while a big run works. The
// caller polls between frames; nothing here knows of the window.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/combinator/engine.hpp"
#include "core/combinator/result_list.hpp"
#include "core/combinator/workspace.hpp"
#include "core/worker_slot.hpp"

namespace kalvo {

class BackgroundRun {
public:
    using RunFunction = std::function<double(const std::vector<GroupData>&, const std::vector<Pattern>&,
                                             const CombineOptions&, ResultList&, RunControl*)>;
    enum class State : std::uint8_t {
        Idle,         // nothing started, or the last outcome was taken
        Running,
        Finished,     // results ready to take
        Cancelled,    // stopped on request; nothing to take
        OutOfMemory,  // the list did not fit; nothing to take
    };
    struct Progress {
        std::uint64_t generated = 0;
        std::uint64_t expected = 0;  // combinations the patterns generate
        double elapsed_seconds = 0.0;
    };

    BackgroundRun() = default;
    ~BackgroundRun();  // cancels a run still working and waits for it
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // Starts `run` over `snapshot` into `buffers` (a list whose memory may be
    // reused). False, and nothing started, unless the state is Idle. The
    // snapshot is shared, never copied: the window keeps the same one for
    // what it does with the results afterwards (the ad export).
    bool start(std::shared_ptr<const Workspace> snapshot, RunFunction run, ResultList buffers = {});
    bool start(Workspace snapshot, RunFunction run, ResultList buffers = {});
    // Waits up to `wait` for a running run to end, then gives the state.
    State wait_for(std::chrono::steady_clock::duration wait);
    State state() const;
    bool busy() const { return state() != State::Idle; }
    // Asks a running run to stop; it ends as Cancelled at its next check.
    void cancel();
    Progress progress() const;

    // The finished list and its duration in ms; the state returns to Idle.
    // After Cancelled or OutOfMemory it returns an empty list.
    ResultList take(double& elapsed_ms);

private:
    void work();
    State state_of(WorkerSlot::Phase phase) const;

    WorkerSlot slot_;
    State outcome_ = State::Finished;  // once the slot has Ended
    std::shared_ptr<const Workspace> snapshot_;
    RunFunction run_;
    ResultList results_;
    double elapsed_ms_ = 0.0;
    std::uint64_t expected_ = 0;
    std::chrono::steady_clock::time_point started_;
    RunControl control_;
};

}  // namespace kalvo
