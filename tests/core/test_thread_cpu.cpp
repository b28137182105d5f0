// Following the CPU of chosen threads by id: the window counts its own
// threads (the event loop, the GL driver's) as drawing, the rest as work.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <future>
#include <thread>

#include "platform/process_cpu.hpp"

#ifdef __linux__
#include <unistd.h>
#endif

namespace kalvo {
namespace {

#ifdef __linux__
double own_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

TEST(ThreadCpu, ANewThreadIsListedAndItsCpuIsCountedByItsId) {
    const std::vector<long> before = current_threads();
    ASSERT_FALSE(before.empty());
    EXPECT_NE(std::find(before.begin(), before.end(), static_cast<long>(gettid())), before.end());
    std::promise<long> id;
    std::promise<void> done;
    std::future<void> finish = done.get_future();
    std::thread busy([&] {
        while (own_cpu_ms() < 30.0) {
        }  // burns 30 ms of its own CPU
        id.set_value(gettid());
        finish.wait();
    });
    const long busy_id = id.get_future().get();
    const std::vector<long> now = current_threads();
    EXPECT_EQ(std::find(before.begin(), before.end(), busy_id), before.end());
    EXPECT_NE(std::find(now.begin(), now.end(), busy_id), now.end());
    EXPECT_GE(threads_cpu_ms({busy_id}), 30.0);
    EXPECT_GE(threads_cpu_ms(now), threads_cpu_ms({busy_id}));
    done.set_value();
    busy.join();
    // The kernel lets go of a joined thread a moment after join returns:
    // waited for, not assumed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (threads_cpu_ms({busy_id}) != 0.0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(threads_cpu_ms({busy_id}), 0.0) << "an ended thread counts no more";
}
#endif

TEST(ThreadCpu, NoThreadsGiveNoReading) { EXPECT_EQ(threads_cpu_ms({}), -1.0); }

}  // namespace
}  // namespace kalvo
