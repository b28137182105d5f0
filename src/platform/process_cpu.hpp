// CPU time this process has used, all of its threads together: the window
// compares what drawing takes with what its background work gets.
#pragma once

#include <thread>

namespace kalvo {

// Milliseconds of CPU (user and system) used by the process so far.
double process_cpu_ms();

// Milliseconds of CPU a running thread has used; -1 where the system
// cannot say (the thread has ended, or no per-thread clock).
double thread_cpu_ms(std::thread& thread);

}  // namespace kalvo
