// CPU time this process has used, all of its threads together: the window
// compares what drawing takes with what its background work gets.
#pragma once

#include <vector>

namespace kalvo {

// Milliseconds of CPU (user and system) used by the process so far.
double process_cpu_ms();

// The ids of the process's threads now (Linux); empty elsewhere. The
// window takes them once it has drawn: its event loop and the GL driver's
// threads (a software renderer draws on threads of its own), so "drawing"
// is what those use and the work is the rest of the process.
std::vector<long> current_threads();

// Milliseconds of CPU the threads `ids` have used so far, together (one
// that has ended counts no more); -1 when `ids` is empty.
double threads_cpu_ms(const std::vector<long>& ids);

}  // namespace kalvo
