// The worker side of a background copy or file write and its hand-over.
#include "core/export/background_export.hpp"

#include <exception>

#include "platform/process_cpu.hpp"

namespace kalvo {

BackgroundExport::~BackgroundExport() {
    if (worker_.joinable()) worker_.join();
}

bool BackgroundExport::start(std::uint64_t total_bytes, Work work) {
    std::lock_guard lock(mutex_);
    if (state_ != State::Idle) return false;
    if (worker_.joinable()) worker_.join();  // ended already; only the thread object is left
    work_ = std::move(work);
    outcome_ = {};
    total_bytes_ = total_bytes;
    done_bytes_.store(0, std::memory_order_relaxed);
    started_ = std::chrono::steady_clock::now();
    worker_cpu_ms_ = 0.0;
    state_ = State::Running;
    worker_ = std::thread([this] { this->work(); });
    return true;
}

void BackgroundExport::work() {
    ExportOutcome outcome;
    try {
        outcome = work_(done_bytes_);
    } catch (const std::exception& error) {
        // The work reports its own failures; this is the last guard so a
        // worker never ends the program.
        outcome = {ExportOutcome::Kind::Failed, error.what()};
    }
    std::lock_guard lock(mutex_);
    outcome_ = std::move(outcome);
    work_ = nullptr;
    state_ = State::Finished;
    ended_.notify_all();
}

BackgroundExport::State BackgroundExport::wait_for(std::chrono::steady_clock::duration wait) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, wait, [this] { return state_ != State::Running; });
    return state_;
}

BackgroundExport::State BackgroundExport::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

BackgroundExport::Progress BackgroundExport::progress() const {
    std::lock_guard lock(mutex_);
    Progress p;
    p.done_bytes = done_bytes_.load(std::memory_order_relaxed);
    p.total_bytes = total_bytes_;
    p.elapsed_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return p;
}

ExportOutcome BackgroundExport::take() {
    std::unique_lock lock(mutex_);
    if (state_ != State::Finished) return {};
    if (worker_.joinable()) {
        // The worker has published its outcome and only returns now.
        lock.unlock();
        worker_.join();
        lock.lock();
    }
    state_ = State::Idle;
    return std::move(outcome_);
}

double BackgroundExport::worker_cpu_ms() const {
    std::lock_guard lock(mutex_);
    if (state_ != State::Running) return worker_cpu_ms_;
    const double now = thread_cpu_ms(const_cast<std::thread&>(worker_));
    if (now < 0.0) return worker_cpu_ms_ > 0.0 ? worker_cpu_ms_ : -1.0;
    worker_cpu_ms_ = now;
    return now;
}

}  // namespace kalvo
