// CPU time this process has used, all of its threads together: the window
// compares what drawing takes with what its background work gets.
#pragma once

namespace kalvo {

// Milliseconds of CPU (user and system) used by the process so far.
double process_cpu_ms();

}  // namespace kalvo
