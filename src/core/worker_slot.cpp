// The worker slot's thread, phase and hand-over.
#include "core/worker_slot.hpp"

namespace kalvo {

WorkerSlot::~WorkerSlot() { join(); }

void WorkerSlot::join() {
    if (worker_.joinable()) worker_.join();
}

bool WorkerSlot::start(const std::function<void()>& prepare, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (phase_ != Phase::Idle) return false;
    join();  // ended already; only the thread object is left
    prepare();
    phase_ = Phase::Running;
    worker_ = std::thread(std::move(work));
    return true;
}

void WorkerSlot::end(const std::function<void()>& publish) {
    std::lock_guard lock(mutex_);
    publish();
    phase_ = Phase::Ended;
    ended_.notify_all();
}

WorkerSlot::Phase WorkerSlot::wait_for(std::chrono::steady_clock::duration wait) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, wait, [this] { return phase_ != Phase::Running; });
    return phase_;
}

WorkerSlot::Phase WorkerSlot::phase() const {
    std::lock_guard lock(mutex_);
    return phase_;
}

bool WorkerSlot::take(const std::function<void()>& hand_over) {
    std::unique_lock lock(mutex_);
    if (phase_ != Phase::Ended) return false;
    // The worker has published its outcome and only returns now; joined
    // without the lock, which its last step may still be leaving.
    lock.unlock();
    join();
    lock.lock();
    hand_over();
    phase_ = Phase::Idle;
    return true;
}

void WorkerSlot::join_and_forget() {
    join();
    std::lock_guard lock(mutex_);
    phase_ = Phase::Idle;
}

}  // namespace kalvo
