// The worker side of a background copy or file write and its hand-over.
#include "core/export/background_export.hpp"

#include <exception>

namespace kalvo {

BackgroundExport::~BackgroundExport() { slot_.join_and_forget(); }  // a file is never left half-written

bool BackgroundExport::start(std::uint64_t total_bytes, Work work) {
    return slot_.start(
        [&] {
            work_ = std::move(work);
            outcome_ = {};
            total_bytes_ = total_bytes;
            done_bytes_.store(0, std::memory_order_relaxed);
            started_ = std::chrono::steady_clock::now();
        },
        [this] { this->work(); });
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
    slot_.end([&] {
        outcome_ = std::move(outcome);
        work_ = nullptr;
    });
}

namespace {

BackgroundExport::State state_of(WorkerSlot::Phase phase) {
    switch (phase) {
        case WorkerSlot::Phase::Running: return BackgroundExport::State::Running;
        case WorkerSlot::Phase::Ended: return BackgroundExport::State::Finished;
        case WorkerSlot::Phase::Idle: break;
    }
    return BackgroundExport::State::Idle;
}

}  // namespace

BackgroundExport::State BackgroundExport::wait_for(std::chrono::steady_clock::duration wait) {
    return state_of(slot_.wait_for(wait));
}

BackgroundExport::State BackgroundExport::state() const { return state_of(slot_.phase()); }

BackgroundExport::Progress BackgroundExport::progress() const {
    const auto lock = slot_.lock();
    Progress p;
    p.done_bytes = done_bytes_.load(std::memory_order_relaxed);
    p.total_bytes = total_bytes_;
    p.elapsed_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return p;
}

ExportOutcome BackgroundExport::take() {
    ExportOutcome taken;
    slot_.take([&] { taken = std::move(outcome_); });
    return taken;
}

}  // namespace kalvo
