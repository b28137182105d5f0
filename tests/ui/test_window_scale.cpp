// The toolkit sees the window in points whatever unit the window system
// counts in: on X11 (pixels) the display size and mouse are divided by the
// scale; where SDL already counts points (Windows with its DPI hint) they
// are left as they are.
#include <gtest/gtest.h>

#include <cfloat>

#include "app/window_scale.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {
namespace {

TEST(WindowScale, TheToolkitSeesTheWindowInPoints) {
    struct Case {
        const char* what;
        float scale;
        ImVec2 size, framebuffer, mouse;  // as the backend set them
        ImVec2 size_points, framebuffer_after, mouse_points;
    };
    const Case cases[] = {
        {"X11 at 150 %", 1.5f, {1575, 1200}, {1, 1}, {150, 300}, {1050, 800}, {1.5f, 1.5f}, {100, 200}},
        {"X11 at 125 %", 1.25f, {1000, 750}, {1, 1}, {10, 20}, {800, 600}, {1.25f, 1.25f}, {8, 16}},
        {"Windows at 150 % (SDL in points)", 1.5f, {1050, 800}, {1.5f, 1.5f}, {150, 300}, {1050, 800}, {1.5f, 1.5f}, {150, 300}},
        {"100 %", 1.0f, {1050, 800}, {1, 1}, {150, 300}, {1050, 800}, {1, 1}, {150, 300}},
        {"no mouse", 2.0f, {2100, 1600}, {1, 1}, {-FLT_MAX, -FLT_MAX}, {1050, 800}, {2, 2}, {-FLT_MAX, -FLT_MAX}},
    };
    UiHarness ui;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImGuiIO& io = ui.io();
        io.DisplaySize = c.size;
        io.DisplayFramebufferScale = c.framebuffer;
        io.MousePos = c.mouse;
        lay_out_in_points(io, c.scale);
        EXPECT_FLOAT_EQ(io.DisplaySize.x, c.size_points.x);
        EXPECT_FLOAT_EQ(io.DisplaySize.y, c.size_points.y);
        EXPECT_FLOAT_EQ(io.DisplayFramebufferScale.x, c.framebuffer_after.x);
        EXPECT_FLOAT_EQ(io.MousePos.x, c.mouse_points.x);
        EXPECT_FLOAT_EQ(io.MousePos.y, c.mouse_points.y);
        // The renderer's framebuffer is still the window's pixels.
        EXPECT_FLOAT_EQ(io.DisplaySize.x * io.DisplayFramebufferScale.x, c.size.x * c.framebuffer.x);
    }
}

}  // namespace
}  // namespace kalvo::test
