// The worker side of a background run and its hand-over to the caller.
#include "core/combinator/background_run.hpp"

#include <new>

namespace kalvo {

// Runs a combination on the slot's worker thread and hands the list back to the caller. start()
// stores the inputs and resets the control, work() runs the function and ends the slot with an
// outcome, state() and wait_for() turn the slot's phase into a State, and take() moves the list
// out. The caller reads expected_ and outcome_ under the slot's lock, while the generated count
// and the cancel request are atomics.
BackgroundRun::~BackgroundRun() {
    cancel();
    slot_.join_and_forget();  // before the fields the worker uses go
}

bool BackgroundRun::start(Workspace snapshot, RunFunction run, ResultList buffers) {
    return start(std::make_shared<const Workspace>(std::move(snapshot)), std::move(run), std::move(buffers));
}

bool BackgroundRun::start(std::shared_ptr<const Workspace> snapshot, RunFunction run, ResultList buffers) {
    return slot_.start(
        [&] {
            snapshot_ = std::move(snapshot);
            run_ = std::move(run);
            results_ = std::move(buffers);
            elapsed_ms_ = 0.0;
            expected_ = 0;  // counted by the worker: it grows with the workspace
            control_.generated.store(0);
            // A request left from an earlier run would stop the new one at its first check, and a
            // leftover cancelled flag would make a finished run count as Cancelled.
            control_.cancel_requested.store(false);
            control_.cancelled = false;
            started_ = std::chrono::steady_clock::now();
        },
        [this] { work(); });
}

void BackgroundRun::work() {
    State outcome = State::Finished;
    double elapsed = 0.0;
    // Parsing every group text takes time, so the count is made before locking; until it is
    // stored, progress() reports 0 expected.
    const std::uint64_t expected = expected_count(snapshot_->groups, snapshot_->patterns);
    {
        const auto lock = slot_.lock();
        expected_ = expected;
    }
    try {
        elapsed = run_(snapshot_->groups, snapshot_->patterns, snapshot_->options, results_, &control_);
        // A cancelled run_combination returns normally, so only this flag tells. A request that
        // comes after the last check leaves it false, and the run counts as Finished.
        if (control_.cancelled) outcome = State::Cancelled;
    } catch (const std::bad_alloc&) {
        outcome = State::OutOfMemory;
    }
    // Done before the slot ends, because from then on the caller may take results_.
    if (outcome != State::Finished) results_.release();  // the memory goes back at once
    slot_.end([&] {
        elapsed_ms_ = elapsed;
        outcome_ = outcome;
    });
}

BackgroundRun::State BackgroundRun::state_of(WorkerSlot::Phase phase) const {
    switch (phase) {
        case WorkerSlot::Phase::Idle: return State::Idle;
        case WorkerSlot::Phase::Running: return State::Running;
        case WorkerSlot::Phase::Ended: break;
    }
    const auto lock = slot_.lock();
    return outcome_;
}

BackgroundRun::State BackgroundRun::wait_for(std::chrono::steady_clock::duration wait) {
    return state_of(slot_.wait_for(wait));
}

BackgroundRun::State BackgroundRun::state() const { return state_of(slot_.phase()); }

void BackgroundRun::cancel() { control_.cancel_requested.store(true, std::memory_order_relaxed); }

BackgroundRun::Progress BackgroundRun::progress() const {
    const auto lock = slot_.lock();
    Progress p;
    p.generated = control_.generated.load(std::memory_order_relaxed);
    p.expected = expected_;
    p.elapsed_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return p;
}

ResultList BackgroundRun::take(double& elapsed_ms) {
    ResultList taken;
    slot_.take([&] {
        elapsed_ms = elapsed_ms_;
        snapshot_.reset();  // the window's share, if it kept one, stays
        taken = std::move(results_);
    });
    return taken;
}

}  // namespace kalvo
