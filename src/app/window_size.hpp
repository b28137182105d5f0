// The window's first inner size from the settings. The settings file may
// hold any finite float (1e38, -5, 0.5); the window system takes whole
// points within its limits, so the size is clamped before it becomes int.
#pragma once

namespace kalvo {

// Largest side a window is created with, in points: the usual upper limit
// of OpenGL framebuffers and far beyond any screen.
inline constexpr int kMaxWindowSide = 16384;

struct WindowSize {
    int width = 0;
    int height = 0;
};

// Each side clamped to 1..kMaxWindowSide (fractions dropped); a side that
// is not a number takes the default (1050 x 800).
WindowSize initial_window_size(float width, float height);

}  // namespace kalvo
