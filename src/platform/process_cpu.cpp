// The process's CPU clock: POSIX clock_gettime, Windows GetProcessTimes.
#include "platform/process_cpu.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif
#ifdef __linux__
#include <cstdlib>
#include <filesystem>
#include <system_error>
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

std::vector<long> current_threads() {
    std::vector<long> ids;
#ifdef __linux__
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        const long id = std::strtol(entry.path().filename().c_str(), nullptr, 10);
        if (id > 0) ids.push_back(id);
    }
#endif
    return ids;
}

double threads_cpu_ms(const std::vector<long>& ids) {
    if (ids.empty()) return -1.0;
    double total = 0.0;
#ifdef __linux__
    for (long id : ids) {
        // Linux's clock of any thread of the process by its id, as
        // pthread_getcpuclockid makes it: ~id << 3, per thread, scheduler time.
        const clockid_t clock = static_cast<clockid_t>((~static_cast<clockid_t>(id) << 3) | 6);
        timespec now{};
        if (clock_gettime(clock, &now) != 0) continue;  // it has ended
        total += static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    }
#endif
    return total;
}

}  // namespace kalvo
