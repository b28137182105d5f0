// How many pixels a point takes on the display a window is on: 1 at
// 96 dpi (100 %), 1.25 at 120 dpi, 1.5 at 144 dpi. The window's sizes are
// points; its fonts are baked at this many pixels per point so they stay
// sharp on a scaled display.
#pragma once

#include <optional>
#include <string_view>

namespace kalvo {

// The native window, as the windowing library hands it out (no toolkit
// type crosses the platform layer).
struct NativeWindow {
    void* x11_display = nullptr;  // Display* on X11
    unsigned long x11_window = 0;
    void* hwnd = nullptr;  // HWND on Windows
};

// The display's scale for `window`: KALVO_DISPLAY_SCALE when it holds a
// number (a forced scale, for tests and for desktops that report none),
// else what the system reports (Windows: the monitor's DPI; X11: the
// Xft.dpi resource, then GDK_SCALE), else 1.
double display_scale(const NativeWindow& window);

// The parts of the lookup that need no system, shared by every platform.
// A positive number between 0.5 and 4; anything else is no answer.
std::optional<double> scale_from_text(const char* value);
// Xft.dpi in an X resource database's text ("Xft.dpi:\t144\n"), / 96.
std::optional<double> scale_from_xft_dpi(std::string_view resources);

}  // namespace kalvo
