// The process's CPU clock: POSIX clock_gettime, Windows GetProcessTimes.
#include "platform/process_cpu.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <ctime>
#endif

namespace kalvo {

// Reads the system's CPU counters as milliseconds, for the whole process or one thread. The values
// are running totals, so usage over a period is the difference of two readings. A failed reading
// gives 0 for the process but -1 for a thread.
double process_cpu_ms() {
#ifdef _WIN32
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0.0;
    auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    // 10,000 ticks make a millisecond: 25,000 ticks give 2.5.
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10'000.0;  // 100 ns units
#else
    timespec now{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) return 0.0;
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
#endif
}

double thread_cpu_ms(std::thread& thread) {
#ifdef _WIN32
    (void)thread;
    return -1.0;
#else
    // A joined or detached thread has no valid handle to query.
    if (!thread.joinable()) return -1.0;
    clockid_t clock = 0;
    timespec now{};
    if (pthread_getcpuclockid(thread.native_handle(), &clock) != 0 || clock_gettime(clock, &now) != 0) return -1.0;
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
#endif
}

}  // namespace kalvo
