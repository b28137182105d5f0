// The worker side of a background run and its hand-over to the caller.
#include "core/combinator/background_run.hpp"

#include <new>

#include "platform/process_cpu.hpp"

namespace kalvo {

BackgroundRun::~BackgroundRun() {
    cancel();
    if (worker_.joinable()) worker_.join();
}

bool BackgroundRun::start(Workspace snapshot, RunFunction run, ResultList buffers) {
    return start(std::make_shared<const Workspace>(std::move(snapshot)), std::move(run), std::move(buffers));
}

bool BackgroundRun::start(std::shared_ptr<const Workspace> snapshot, RunFunction run, ResultList buffers) {
    std::lock_guard lock(mutex_);
    if (state_ != State::Idle) return false;
    if (worker_.joinable()) worker_.join();  // ended already; only the thread object is left
    snapshot_ = std::move(snapshot);
    run_ = std::move(run);
    results_ = std::move(buffers);
    elapsed_ms_ = 0.0;
    expected_ = 0;  // counted by the worker: it grows with the workspace
    control_.generated.store(0);
    control_.cancel_requested.store(false);
    control_.cancelled = false;
    started_ = std::chrono::steady_clock::now();
    worker_cpu_ms_ = 0.0;
    state_ = State::Running;
    worker_ = std::thread([this] { work(); });
    return true;
}

void BackgroundRun::work() {
    State outcome = State::Finished;
    double elapsed = 0.0;
    const std::uint64_t expected = expected_count(snapshot_->groups, snapshot_->patterns);
    {
        std::lock_guard lock(mutex_);
        expected_ = expected;
    }
    try {
        elapsed = run_(snapshot_->groups, snapshot_->patterns, snapshot_->options, results_, &control_);
        if (control_.cancelled) outcome = State::Cancelled;
    } catch (const std::bad_alloc&) {
        outcome = State::OutOfMemory;
    }
    if (outcome != State::Finished) results_.release();  // the memory goes back at once
    std::lock_guard lock(mutex_);
    elapsed_ms_ = elapsed;
    state_ = outcome;
    ended_.notify_all();
}

BackgroundRun::State BackgroundRun::wait_for(std::chrono::steady_clock::duration wait) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, wait, [this] { return state_ != State::Running; });
    return state_;
}

BackgroundRun::State BackgroundRun::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void BackgroundRun::cancel() { control_.cancel_requested.store(true, std::memory_order_relaxed); }

BackgroundRun::Progress BackgroundRun::progress() const {
    std::lock_guard lock(mutex_);
    Progress p;
    p.generated = control_.generated.load(std::memory_order_relaxed);
    p.expected = expected_;
    p.elapsed_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return p;
}

ResultList BackgroundRun::take(double& elapsed_ms) {
    std::unique_lock lock(mutex_);
    if (state_ == State::Idle || state_ == State::Running) return {};
    if (worker_.joinable()) {
        // The worker has published its outcome and only returns now.
        lock.unlock();
        worker_.join();
        lock.lock();
    }
    elapsed_ms = elapsed_ms_;
    state_ = State::Idle;
    snapshot_.reset();
    return std::move(results_);
}

double BackgroundRun::worker_cpu_ms() const {
    std::lock_guard lock(mutex_);
    if (state_ != State::Running) return worker_cpu_ms_;
    const double now = thread_cpu_ms(const_cast<std::thread&>(worker_));
    if (now < 0.0) return worker_cpu_ms_ > 0.0 ? worker_cpu_ms_ : -1.0;
    worker_cpu_ms_ = now;
    return now;
}

}  // namespace kalvo
