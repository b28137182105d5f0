// The progress frames' rule: at most ten a second, drawing kept to a tenth
// of the CPU the work gets, at least one a second.
#include <gtest/gtest.h>

#include "app/progress_pacer.hpp"

namespace kalvo {
namespace {

TEST(ProgressPacer, DrawingStaysATenthOfTheWorksCpu) {
    struct Case {
        double process_ms;  // process CPU clock (began at 1000)
        double work_ms;     // the workers' CPU clocks (began at 200)
        double since_ms;    // since the last frame
        bool due;
    };
    const Case cases[] = {
        {1000.0, 200.0, 50.0, false},   // never more than ten a second
        {1000.0, 200.0, 100.0, true},   // nothing drawn yet
        {1110.0, 300.0, 100.0, true},   // 10 ms drawn, 100 ms worked
        {1120.0, 300.0, 400.0, false},  // 20 ms drawn, 100 ms worked
        {1150.0, 300.0, 999.0, false},  // a software renderer, a starved worker
        {1150.0, 300.0, 1000.0, true},  // but once a second all the same
    };
    for (const Case& c : cases) {
        ProgressPacer pacer;
        pacer.begin(1000.0, 200.0);
        EXPECT_EQ(pacer.due(c.process_ms, c.work_ms, c.since_ms), c.due)
            << c.process_ms << " " << c.work_ms << " " << c.since_ms;
    }
}

TEST(ProgressPacer, AFrameIsDueOnlyIfTheShareHoldsOnceItIsDrawn) {
    ProgressPacer pacer;
    pacer.drew(20.0);  // the frame that started the work: before it, not counted
    pacer.begin(1000.0, 200.0);
    EXPECT_TRUE(pacer.due(1200.0, 400.0, 100.0)) << "nothing drawn, 200 ms worked: 20 ms fit";
    EXPECT_FALSE(pacer.due(1190.0, 390.0, 100.0)) << "190 ms worked: a 20 ms frame would pass the tenth";
    pacer.drew(20.0);  // a settling frame after input counts
    EXPECT_FALSE(pacer.due(1410.0, 590.0, 100.0)) << "20 ms drawn, 390 ms worked";
    EXPECT_TRUE(pacer.due(1620.0, 800.0, 100.0)) << "20 ms drawn, 600 ms worked";
}

TEST(ProgressPacer, WithoutThreadClocksTheFramesOwnCpuCountsAsDrawing) {
    ProgressPacer pacer;
    pacer.begin(0.0, -1.0);
    pacer.drew(10.0);
    EXPECT_TRUE(pacer.due(210.0, -1.0, 200.0));   // 10 ms drawn and 10 to come, 200 ms of the rest
    pacer.drew(10.0);
    EXPECT_FALSE(pacer.due(210.0, -1.0, 200.0));  // 20 ms drawn and 10 to come, 190 ms of the rest
    pacer.end();
    EXPECT_FALSE(pacer.active());
    pacer.begin(220.0, -1.0);
    EXPECT_TRUE(pacer.due(320.0, -1.0, 100.0)) << "a fresh begin forgets the last work";
}

TEST(FrameWait, TheLoopSleepsUntilSomethingCanBeDueAndNeverSpins) {
    struct Case {
        bool working, toast;
        int delay_ms, elapsed_ms, wait_ms;
    };
    const Case cases[] = {
        {true, false, 100, 0, ProgressPacer::kWorkerEndPollMs},   // a worker's end is seen at once
        {true, true, 2500, 0, ProgressPacer::kWorkerEndPollMs},   // progress goes on under a toast
        {false, true, 2500, 500, 2000},                           // a toast: until it is due to go
        {false, true, 2500, 2500, 0},                             // ... and then at once
        {false, false, 100, 40, 60},                              // a panel wanting frames
        {false, false, 100, 400, 100},                            // not due yet: the next slice, no spin
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame_wait_ms(c.working, c.toast, c.delay_ms, c.elapsed_ms), c.wait_ms)
            << c.working << c.toast << " " << c.delay_ms << " " << c.elapsed_ms;
    }
}

}  // namespace
}  // namespace kalvo
