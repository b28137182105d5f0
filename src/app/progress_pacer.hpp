// How often the window redraws while only progress moves (a run, a copy, a
// file, a search working on another thread). Every frame costs CPU, and
// with a software renderer that is CPU the work itself needs: a frame is
// drawn when at least 100 ms have passed and the frames drawn since the
// work began have taken no more than a tenth of the CPU the work has had,
// and in any case once a second so the progress still moves. Input is
// answered at once all the same (the event loop wakes on it).
//
// Drawing's share is the process CPU used while frames were drawn; the rest
// of the process's CPU since the work began is the work's. Times are in
// milliseconds, given by the caller so the rule can be tested.
#pragma once

namespace kalvo {

class ProgressPacer {
public:
    static constexpr double kMinGapMs = 100.0;     // at most ten frames a second
    static constexpr double kMaxGapMs = 1000.0;    // at least one
    static constexpr double kDrawingShare = 0.1;   // of the work's CPU

    // The work began (the first frame that wants more after an idle one).
    void begin(double cpu_ms);
    bool active() const { return active_; }
    void end() { active_ = false; }
    // A frame was drawn, using `cpu_ms` of process CPU.
    void drew(double cpu_ms) { drawing_ms_ += cpu_ms; }
    // Whether a progress frame is due `since_frame_ms` after the last one,
    // with the process's CPU clock at `cpu_now_ms`.
    bool due(double cpu_now_ms, double since_frame_ms) const;

    double drawing_ms() const { return drawing_ms_; }
    double work_ms(double cpu_now_ms) const;

private:
    bool active_ = false;
    double start_cpu_ms_ = 0.0;
    double drawing_ms_ = 0.0;
};

}  // namespace kalvo
