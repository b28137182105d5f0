// The first window size from any float the settings file may hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/window_size.hpp"

namespace kalvo {
namespace {

// Passes independent width and height floats through initial_window_size: fractions are dropped,
// sides are held between 1 and kMaxWindowSide, and NaN gives the 1050 by 800 default.
TEST(InitialWindowSize, StoredSizesAreClampedBeforeBecomingWholePoints) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float width, height;
        int want_width, want_height;
    };
    // 2147483648 is one past the largest 32-bit int and -2147483904 is the next float below the
    // smallest, so converting either before clamping would be undefined.
    const Case cases[] = {
        {1050.0f, 800.0f, 1050, 800},
        {1200.7f, 900.2f, 1200, 900},
        {1e38f, -1e38f, kMaxWindowSide, 1},
        {2147483648.0f, 0.0f, kMaxWindowSide, 1},
        {-2147483904.0f, 0.5f, 1, 1},
        {inf, -inf, kMaxWindowSide, 1},
        {nan, nan, 1050, 800},
        {16384.0f, 16385.0f, 16384, kMaxWindowSide},
    };
    for (const Case& c : cases) {
        const WindowSize size = initial_window_size(c.width, c.height);
        EXPECT_EQ(size.width, c.want_width) << c.width;
        EXPECT_EQ(size.height, c.want_height) << c.height;
    }
}

}  // namespace
}  // namespace kalvo
