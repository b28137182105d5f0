// The progress line of kalvo-combine.
#include "cli/terminal_progress.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#if defined(_WIN32)
#include <io.h>
#define KALVO_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define KALVO_ISATTY(fd) isatty(fd)
#endif

namespace kalvo::cli {
namespace {

// Also the delay before the first line: a run of 100 ms prints nothing, one of 600 ms prints about
// twice.
constexpr auto kUpdateInterval = std::chrono::milliseconds(250);

void print_line(std::uint64_t generated, std::uint64_t expected, double seconds) {
    const std::uint64_t shown = std::min(generated, expected);
    // Multiplying as double keeps a huge count from overflowing 64 bits. 1,500 of 6,000 gives 25,
    // and the zero test avoids a division by zero.
    const int percent = expected == 0 ? 0 : static_cast<int>(static_cast<double>(shown) * 100.0 / expected);
    // The carriage return and the erase sequence clear the previous text, so a shorter line leaves
    // no remains.
    std::fprintf(stderr, "\r\033[Kkalvo-combine: %s / %s combinations (%d%%), %.1f s",
                 format_with_commas(shown).c_str(), format_with_commas(expected).c_str(), percent, seconds);
    std::fflush(stderr);
}

}  // namespace

double run_with_progress(const std::vector<GroupData>& groups, const std::vector<Pattern>& patterns,
                         const CombineOptions& options, ResultList& results) {
    if (!KALVO_ISATTY(2)) return run_combination(groups, patterns, options, results);

    RunControl control;
    const std::uint64_t expected = expected_count(groups, patterns);
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool printed = false;
    const auto start = std::chrono::steady_clock::now();
    std::thread printer([&] {
        std::unique_lock lock(mutex);
        // False means the interval passed without an end, so a line is due. The predicate also
        // catches an end signalled before the wait began.
        while (!ended.wait_for(lock, kUpdateInterval, [&] { return done; })) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            print_line(control.generated.load(std::memory_order_relaxed), expected, seconds);
            printed = true;
        }
    });
    double elapsed_ms = 0.0;
    try {
        elapsed_ms = run_combination(groups, patterns, options, results, &control);
    } catch (...) {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_all();
        // Destroying a thread that is still joinable terminates the program, so the printer is
        // joined before the exception travels on.
        printer.join();
        throw;
    }
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_all();
    printer.join();
    // Read without the lock because the join has already ended its only writer.
    if (printed) std::fputs("\r\033[K", stderr);
    return elapsed_ms;
}

}  // namespace kalvo::cli
