// The progress frames' rule: at most ten a second, drawing kept to a tenth
// of the CPU the work gets, at least one a second.
#include <gtest/gtest.h>

#include "app/progress_pacer.hpp"

namespace kalvo {
namespace {

TEST(ProgressPacer, DrawingStaysATenthOfTheWorksCpu) {
    struct Case {
        double drawn_ms;     // drawing CPU since the work began
        double cpu_now_ms;   // process CPU clock (began at 1000)
        double since_ms;     // since the last frame
        bool due;
    };
    const Case cases[] = {
        {0.0, 1000.0, 50.0, false},     // never more than ten a second
        {0.0, 1000.0, 100.0, true},     // nothing drawn yet
        {10.0, 1110.0, 100.0, true},    // 10 ms drawn, 100 ms worked
        {10.0, 1100.0, 400.0, false},   // 10 ms drawn, only 90 ms worked
        {50.0, 1100.0, 999.0, false},   // drawing took most of it (a software renderer, a starved worker)
        {50.0, 1100.0, 1000.0, true},   // but once a second all the same
    };
    for (const Case& c : cases) {
        ProgressPacer pacer;
        pacer.begin(1000.0);
        pacer.drew(c.drawn_ms);
        EXPECT_EQ(pacer.due(c.cpu_now_ms, c.since_ms), c.due) << c.drawn_ms << " " << c.cpu_now_ms << " " << c.since_ms;
    }
}

TEST(ProgressPacer, AFreshBeginForgetsTheLastWork) {
    ProgressPacer pacer;
    pacer.begin(0.0);
    pacer.drew(500.0);
    EXPECT_FALSE(pacer.due(600.0, 500.0));
    pacer.end();
    EXPECT_FALSE(pacer.active());
    pacer.begin(600.0);
    EXPECT_TRUE(pacer.active());
    EXPECT_EQ(pacer.drawing_ms(), 0.0);
    EXPECT_TRUE(pacer.due(600.0, 100.0));
}

}  // namespace
}  // namespace kalvo
