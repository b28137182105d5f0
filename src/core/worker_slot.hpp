// One worker thread at a time and the hand-over of what it made: the part
// a background run, a copy or file write and a search share. The owner
// keeps its own outcome and progress fields; the slot's lock guards those
// it shares with the worker, and the slot says where the worker is.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace kalvo {

class WorkerSlot {
public:
    enum class Phase : std::uint8_t {
        Idle,     // nothing started, or the last outcome was taken
        Running,
        Ended,    // the worker has published its outcome; it waits to be taken
    };

    WorkerSlot() = default;
    // Waits for a worker still running. An owner whose fields the worker
    // uses calls join_and_forget() in its own destructor instead, before
    // those fields go.
    ~WorkerSlot();
    WorkerSlot(const WorkerSlot&) = delete;
    WorkerSlot& operator=(const WorkerSlot&) = delete;

    // Unless a worker runs or its outcome waits (the phase is not Idle):
    // runs `prepare` under the lock, then `work` on a new thread. `work`
    // ends by calling end().
    bool start(const std::function<void()>& prepare, std::function<void()> work);
    // The worker's last step: `publish` stores its outcome under the lock,
    // then the phase is Ended and every waiter wakes.
    void end(const std::function<void()>& publish);
    // Waits up to `wait` for a running worker to end, then gives the phase.
    Phase wait_for(std::chrono::steady_clock::duration wait);
    Phase phase() const;
    // Once Ended: joins the worker (it only returns by then), runs
    // `hand_over` under the lock and returns to Idle. False otherwise.
    bool take(const std::function<void()>& hand_over);
    // Waits for a worker asked to stop and forgets its outcome: Idle.
    void join_and_forget();
    // The lock over the fields the owner shares with its worker.
    std::unique_lock<std::mutex> lock() const { return std::unique_lock(mutex_); }

private:
    void join();

    mutable std::mutex mutex_;
    std::condition_variable ended_;
    Phase phase_ = Phase::Idle;
    std::thread worker_;
};

}  // namespace kalvo
