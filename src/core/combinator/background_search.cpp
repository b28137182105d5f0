// The worker side of a result search and its hand-over.
#include "core/combinator/background_search.hpp"

namespace kalvo {

// Searches a result list on the slot's worker thread and keeps the matches until they are taken.
// start() stops any earlier search, resets the shared atomics and launches the worker, which
// publishes its matches as it ends the slot. stop() sets the cancel flag before joining, so the
// join need not wait for a full search.
BackgroundSearch::~BackgroundSearch() { stop(); }

void BackgroundSearch::stop() {
    cancel_.store(true, std::memory_order_relaxed);
    slot_.join_and_forget();
}

void BackgroundSearch::start(const ResultList& results, std::string needle) {
    // The old worker must be joined before cancel_ is cleared and needle_ replaced, since it reads
    // both.
    stop();
    cancel_.store(false, std::memory_order_relaxed);
    searched_.store(0, std::memory_order_relaxed);
    slot_.start(
        [&] {
            needle_ = std::move(needle);
            total_ = results.size();
            complete_ = false;
        },
        [this, &results] {
            MatchSet found;
            const bool complete = search_results(results, needle_, found, &searched_, &cancel_);
            slot_.end([&] {
                complete_ = complete;
                // Matches are collected in a local set, so a partial result never reaches
                // matches_.
                if (complete) matches_ = std::move(found);
            });
        });
}

BackgroundSearch::State BackgroundSearch::state_of(WorkerSlot::Phase phase) const {
    switch (phase) {
        case WorkerSlot::Phase::Idle: return State::Idle;
        case WorkerSlot::Phase::Running: return State::Running;
        case WorkerSlot::Phase::Ended: break;
    }
    // A search stopped half-way leaves nothing to take.
    const auto lock = slot_.lock();
    return complete_ ? State::Finished : State::Idle;
}

BackgroundSearch::State BackgroundSearch::wait_for(std::chrono::steady_clock::duration wait) {
    return state_of(slot_.wait_for(wait));
}

MatchSet BackgroundSearch::take() {
    MatchSet taken;
    if (state_of(slot_.phase()) != State::Finished) return taken;
    slot_.take([&] { taken = std::move(matches_); });
    return taken;
}

}  // namespace kalvo
