// The worker slot shared by the background run, export and search: one
// worker at a time, its outcome handed over once, a stopped one forgotten.
#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <future>
#include <thread>

#include "core/worker_slot.hpp"

namespace kalvo {
namespace {

using Phase = WorkerSlot::Phase;
// Longest wait for a worker that is expected to end. wait_for returns the phase reached by then,
// so a stuck worker shows up as Running instead of Ended.
constexpr auto kDeadline = std::chrono::seconds{60};

TEST(WorkerSlot, OneWorkerAtATimeAndItsOutcomeHandedOverOnce) {
    WorkerSlot slot;
    std::promise<void> go;
    std::shared_future<void> gate = go.get_future().share();
    int made = 0, taken = 0;
    // The gate holds the worker at Running until go.set_value(), so the refusals below do not
    // depend on timing. The worker writes made inside the callback given to end, and the test
    // reads it only inside the one given to take.
    ASSERT_TRUE(slot.start([&] { made = 0; }, [&, gate] {
        gate.wait();
        slot.end([&] { made = 42; });
    }));
    EXPECT_EQ(slot.phase(), Phase::Running);
    EXPECT_FALSE(slot.start([] {}, [] {})) << "a second worker waits for the first";
    EXPECT_FALSE(slot.take([&] { taken = made; })) << "nothing to take while it works";
    go.set_value();
    EXPECT_EQ(slot.wait_for(kDeadline), Phase::Ended);
    EXPECT_FALSE(slot.start([] {}, [] {})) << "nor while its outcome waits";
    EXPECT_TRUE(slot.take([&] { taken = made; }));
    EXPECT_EQ(taken, 42);
    EXPECT_EQ(slot.phase(), Phase::Idle);
    EXPECT_FALSE(slot.take([&] { taken = 0; })) << "taken once";
    // The slot starts again once it is Idle.
    ASSERT_TRUE(slot.start([] {}, [&] { slot.end([] {}); }));
    EXPECT_EQ(slot.wait_for(kDeadline), Phase::Ended);
}

TEST(WorkerSlot, AStoppedWorkerIsJoinedAndForgotten) {
    WorkerSlot slot;
    std::atomic<bool> stop{false};
    ASSERT_TRUE(slot.start([] {}, [&] {
        while (!stop.load()) std::this_thread::yield();
        slot.end([] {});
    }));
    // Has to come before the join: the worker spins until stop is set, so joining first would
    // never return.
    stop.store(true);
    slot.join_and_forget();
    EXPECT_EQ(slot.phase(), Phase::Idle);
    EXPECT_TRUE(slot.start([] {}, [&] { slot.end([] {}); }));
}

TEST(WorkerSlot, WaitingGivesUpAfterItsTimeWhileTheWorkerRuns) {
    WorkerSlot slot;
    std::promise<void> go;
    std::shared_future<void> gate = go.get_future().share();
    ASSERT_TRUE(slot.start([] {}, [&, gate] {
        gate.wait();
        slot.end([] {});
    }));
    // A wait of zero just reports the phase; with the gate still closed, Running is the one
    // possible answer.
    EXPECT_EQ(slot.wait_for(std::chrono::milliseconds{0}), Phase::Running);
    go.set_value();
    EXPECT_EQ(slot.wait_for(kDeadline), Phase::Ended);
}

}  // namespace
}  // namespace kalvo
