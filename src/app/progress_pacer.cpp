// The progress frames' rule.
#include "app/progress_pacer.hpp"

#include <algorithm>

namespace kalvo {

// Times the progress frames: how long the loop sleeps, and whether drawing still fits its CPU
// share. begin() stores the starting CPU readings, and due() measures later readings of the same
// clocks against them.
int frame_wait_ms(bool working, bool toast, int delay_ms, int elapsed_ms) {
    if (working) return ProgressPacer::kWorkerEndPollMs;
    if (elapsed_ms < delay_ms) return delay_ms - elapsed_ms;
    return toast ? 0 : static_cast<int>(ProgressPacer::kMinGapMs);
}

void ProgressPacer::begin(double process_cpu_ms, double work_cpu_ms) {
    active_ = true;
    start_process_ms_ = process_cpu_ms;
    start_work_ms_ = work_cpu_ms;
    drawn_ms_ = 0.0;  // the last frame's cost stays: it is the window's, not the work's
}

bool ProgressPacer::due(double process_cpu_ms, double work_cpu_ms, double since_frame_ms) const {
    if (since_frame_ms < kMinGapMs) return false;
    if (since_frame_ms >= kMaxGapMs) return true;
    const double total = std::max(0.0, process_cpu_ms - start_process_ms_);
    double work = 0.0, drawing = 0.0;
    // A negative reading, then or now, makes the difference meaningless.
    if (work_cpu_ms >= 0.0 && start_work_ms_ >= 0.0) {
        work = std::max(0.0, work_cpu_ms - start_work_ms_);
        drawing = std::max(0.0, total - work);
    } else {
        drawing = drawn_ms_;
        work = std::max(0.0, total - drawn_ms_);
    }
    // With a last frame of 20 ms and no drawing yet, 150 ms of work allows 15 and waits; 250
    // allows 25 and draws.
    return drawing + last_frame_ms_ <= kDrawingShare * work;
}

}  // namespace kalvo
