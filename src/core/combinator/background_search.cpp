// The worker side of a result search and its hand-over.
#include "core/combinator/background_search.hpp"

#include "platform/process_cpu.hpp"

namespace kalvo {

BackgroundSearch::~BackgroundSearch() { stop(); }

// Joins before locking, because the worker needs mutex_ to publish and would otherwise block
// forever. The state is reset after the join, since a search may complete despite the request.
void BackgroundSearch::stop() {
    cancel_.store(true, std::memory_order_relaxed);
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    state_ = State::Idle;
}

void BackgroundSearch::start(const ResultList& results, std::string needle) {
    stop();
    {
        std::lock_guard lock(mutex_);
        // The worker reads needle_ without the lock; that works because it changes only here,
        // after stop() has joined the previous worker.
        needle_ = std::move(needle);
        total_ = results.size();
        worker_cpu_ms_ = 0.0;
        state_ = State::Running;
    }
    // stop() has just set this flag; left set, it would cancel the new search too.
    cancel_.store(false, std::memory_order_relaxed);
    searched_.store(0, std::memory_order_relaxed);
    worker_ = std::thread([this, &results] {
        MatchSet found;
        // An incomplete search drops its partial matches and goes back to Idle, so take() then
        // gives an empty set.
        const bool complete = search_results(results, needle_, found, &searched_, &cancel_);
        std::lock_guard lock(mutex_);
        if (complete) {
            matches_ = std::move(found);
            state_ = State::Finished;
        } else {
            state_ = State::Idle;
        }
        ended_.notify_all();
    });
}

BackgroundSearch::State BackgroundSearch::wait_for(std::chrono::steady_clock::duration wait) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, wait, [this] { return state_ != State::Running; });
    return state_;
}

// Returns the current state without waiting for the search.
BackgroundSearch::State BackgroundSearch::wait_for_nothing() const {
    std::lock_guard lock(mutex_);
    return state_;
}

MatchSet BackgroundSearch::take() {
    std::unique_lock lock(mutex_);
    // Cancelled, running and already taken searches all give an empty set here.
    if (state_ != State::Finished) return {};
    lock.unlock();
    if (worker_.joinable()) worker_.join();
    lock.lock();
    state_ = State::Idle;
    return std::move(matches_);
}

double BackgroundSearch::worker_cpu_ms() const {
    std::lock_guard lock(mutex_);
    if (state_ != State::Running) return worker_cpu_ms_;
    const double now = thread_cpu_ms(const_cast<std::thread&>(worker_));
    if (now < 0.0) return worker_cpu_ms_ > 0.0 ? worker_cpu_ms_ : -1.0;
    worker_cpu_ms_ = now;
    return now;
}

}  // namespace kalvo
