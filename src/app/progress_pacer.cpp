// The progress frames' rule.
#include "app/progress_pacer.hpp"

#include <algorithm>

namespace kalvo {

void ProgressPacer::begin(double cpu_ms) {
    active_ = true;
    start_cpu_ms_ = cpu_ms;
    drawing_ms_ = 0.0;
}

double ProgressPacer::work_ms(double cpu_now_ms) const {
    return std::max(0.0, cpu_now_ms - start_cpu_ms_ - drawing_ms_);
}

bool ProgressPacer::due(double cpu_now_ms, double since_frame_ms) const {
    if (since_frame_ms < kMinGapMs) return false;
    if (since_frame_ms >= kMaxGapMs) return true;
    return drawing_ms_ <= kDrawingShare * work_ms(cpu_now_ms);
}

}  // namespace kalvo
