// How often the window redraws while only progress moves (a run, a copy, a
// file, a search working on another thread). Every frame costs CPU, and
// with a software renderer that is CPU the work itself needs: a frame is
// drawn when at least 100 ms have passed and the frames drawn since the
// work began have taken no more than a tenth of the CPU the work has had,
// and in any case once a second so the progress still moves. Input is
// answered at once all the same (the event loop wakes on it).
//
// Drawing's share is the process's CPU since the work began less the CPU
// of the work's threads (`work_cpu_ms`: all but the window's own threads,
// the GL driver's among them). Where threads cannot be followed (a negative
// work time), the process CPU used while frames were drawn stands for
// drawing and the rest for the work. A frame is due only if the share stays
// within the tenth once it is drawn, judged by the last frame's cost: with a
// software renderer one frame is some 20 ms, a big share of a short run.
// Times are in milliseconds, given by the caller so the rule can be tested.
#pragma once

namespace kalvo {

// How long the event loop may sleep, `elapsed_ms` after the last frame,
// before it looks again whether a frame is due (input wakes it sooner).
// While a worker works: short slices, so its end is seen at once. With a
// toast shown: until it is due to go (`delay_ms`). Otherwise the pacer's
// slices. Never 0 unless a toast is due now: a loop that looks again at
// once would spin.
int frame_wait_ms(bool working, bool toast, int delay_ms, int elapsed_ms);

class ProgressPacer {
public:
    static constexpr double kMinGapMs = 100.0;     // at most ten frames a second
    static constexpr double kMaxGapMs = 1000.0;    // at least one
    static constexpr double kDrawingShare = 0.1;   // of the work's CPU
    static constexpr int kWorkerEndPollMs = 10;    // a worker's end is seen within this

    // The work began (the first frame that wants more after an idle one).
    void begin(double process_cpu_ms, double work_cpu_ms);
    bool active() const { return active_; }
    void end() { active_ = false; }
    // A frame was drawn, the window using `cpu_ms` of CPU for it (its own
    // threads' where they can be followed, else the process's).
    void drew(double cpu_ms) {
        drawn_ms_ += cpu_ms;
        last_frame_ms_ = cpu_ms;
    }
    // Whether a progress frame is due `since_frame_ms` after the last one.
    bool due(double process_cpu_ms, double work_cpu_ms, double since_frame_ms) const;

private:
    bool active_ = false;
    double start_process_ms_ = 0.0;
    double start_work_ms_ = 0.0;
    double drawn_ms_ = 0.0;
    double last_frame_ms_ = 0.0;
};

}  // namespace kalvo
